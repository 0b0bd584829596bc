#pragma once

#include "core/component.h"

namespace engine {

class AudioSystem;

// Class representing the ears of the scene, usually on the camera: placed sounds are heard
// from this object's position and facing. With several enabled, the latest enabled one
// hears; with none, the listener stays at the world origin facing +z.
class AudioListener final : public Component {
  ENGINE_COMPONENT(AudioListener)
  AudioListener() = default;
  AudioListener(const AudioListener& other) : Component(other) {}

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
