/*
 * Adds the listener to its engine's audio system on enable, keeping the pointer so that disable
 * removes it from the same one.
 */
#include "audio/audio_listener.h"

#include "audio/audio_system.h"
#include "core/engine.h"

namespace engine {

void AudioListener::onEnable() {
  system_ = &AudioSystem::of(gameObject()->engine());
  system_->add(*this);
}

void AudioListener::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

}  // namespace engine
