#pragma once

#include "core/engine.h"

namespace game {

// Class building the play scene "Game_Play" for the chosen level (one LevelContext, handed to
// every part of the build): the level timer with the level's time limit, the level controller with
// the 20 layout slots (the current level's layout built), the 40 start points, the spawn points and
// the animal template where the controller looks for it, the player rig, the interface with its
// HUD, briefing, result, pause and loading panels, and, when asked for, the frame-time read-out.
// Right after it is built the play scene spawns the level's animals through the level controller.
class PlayScene {
 public:
  PlayScene() = delete;

  static void build(engine::Engine& engine);

  // Whether the play scene carries the frame-time read-out (a diagnostic, off for players).
  static inline bool showFrameTime = false;
};

}  // namespace game
