#pragma once

#include "core/component.h"

namespace game {

// Class representing the environment controller of the play scene. For now it holds the
// process-wide environment choice that the mission selection writes and the play scene
// reads: snow, or the forest when clear.
class Game_Handler : public engine::Behaviour {
  ENGINE_COMPONENT(Game_Handler)

  // The chosen environment: true for snow, false for the forest. Not saved.
  static bool Snow;
};

}  // namespace game
