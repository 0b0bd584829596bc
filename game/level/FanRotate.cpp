/*
 * Builds a turn about one axis from `speed` and applies it to the transform every physics step.
 */
#include "level/FanRotate.h"

#include "core/transform.h"

namespace game {

void FanRotate::fixedUpdate() {
  engine::vec3 turn(0.0f);
  switch (RotateAxis) {
    case Axis::Y:
      turn.y = speed;
      break;
    case Axis::Z:
      turn.z = speed;
      break;
    default:
      turn.x = speed;
      break;
  }
  transform()->rotate(turn);
}

}  // namespace game
