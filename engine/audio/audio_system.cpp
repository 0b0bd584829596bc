/*
 * Drives every enabled source once per frame and tells the backend where the listener is. Sources
 * and listeners add and remove themselves as they are enabled and disabled; the lists hold plain
 * pointers and own nothing. endFrame applies a pause change first, then starts waiting voices,
 * advances playback and finally sends positions.
 */
#include "audio/audio_system.h"

#include <algorithm>

#include "audio/audio.h"
#include "audio/audio_listener.h"
#include "audio/audio_source.h"
#include "audio/headless_audio_backend.h"
#include "core/engine.h"

namespace engine {

// A null backend is replaced by the headless one, so backend() has an object to return.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::of(Engine& engine) {
  if (AudioSystem* existing = engine.system<AudioSystem>()) return *existing;
  return engine.addSystem<AudioSystem>(engine);
}

AudioSystem& AudioSystem::install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  AudioSystem* existing = engine.system<AudioSystem>();
  if (!existing) return engine.addSystem<AudioSystem>(engine, std::move(backend));
  // Sources stop while the old backend still exists, because their ids belong to it. Passed to the
  // new backend, an old id could match an unrelated voice.
  for (AudioSource* source : existing->sources_) source->stop();
  existing->backend_ = std::move(backend);
  return *existing;
}

HeadlessAudioBackend* AudioSystem::headless() {
  return dynamic_cast<HeadlessAudioBackend*>(backend_.get());
}

double AudioSystem::now() const {
  return engine_.time().realTime;
}

std::uint64_t AudioSystem::frame() const {
  return engine_.time().frame;
}

void AudioSystem::add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void AudioSystem::remove(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::add(AudioListener& listener) {
  // Adding a listener again moves it to the back, the place endFrame reads. Removing that one
  // hands hearing to the one enabled before it.
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

void AudioSystem::endFrame() {
  // The sources only talk to the backend here, so the list stays as it is during the walks.
  const bool paused = Audio::paused();
  // Voices are told only when the pause changes, not on each frame.
  if (paused != appliedPause_) {
    appliedPause_ = paused;
    for (AudioSource* source : sources_) source->setGloballyPaused(paused);
  }
  if (!paused) {
    // Sounds asked for during the pause start now, from their beginning; they count
    // playing time from the next frame, like any sound started this frame.
    for (AudioSource* source : sources_) source->startWaiting();
    const double seconds = engine_.time().realDelta;
    const std::uint64_t thisFrame = frame();
    for (AudioSource* source : sources_) source->advance(seconds, thisFrame);
  }
  // Runs during the pause too, so held voices resume at the place their object has moved to.
  for (AudioSource* source : sources_) source->pushPosition();
  if (!listeners_.empty()) {
    const Transform* ears = listeners_.back()->transform();
    backend_->setListener(ears->position(), ears->rotation());
  }
}

}  // namespace engine
