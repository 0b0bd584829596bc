#pragma once

#include "audio/open_audio_backend.h"
#include "core/engine.h"

namespace game {

// Class adding the engine modules the game runs on, once, at start-up and in the order the
// frame wants them: input before the interface that routes it, physics, navigation,
// animation and tweens, sound, and drawing last. Modules also add themselves on first use;
// adding them here first keeps the order fixed and keeps any of them from joining halfway
// through a frame. The preference store is added by whoever knows the data folder.
class GameSystems {
 public:
  GameSystems() = delete;

  static void install(engine::Engine& engine,
                      engine::AudioOutput audio = engine::AudioOutput::Headless);
};

}  // namespace game
