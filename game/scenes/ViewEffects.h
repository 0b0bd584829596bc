#pragma once

#include "core/engine.h"

namespace game {

// Class giving the player's view its finish: the rifle in the hands breathes, drifting a few
// millimetres on smooth noise (the camera that draws the rifle model moves, the world stays).
class ViewEffects {
 public:
  ViewEffects() = delete;

  // Adds the breathing drift to the rifle camera "GunCamera" under the view camera `eye`.
  static void build(engine::GameObject& eye);
};

}  // namespace game
