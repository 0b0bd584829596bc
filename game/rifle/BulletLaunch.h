#pragma once

#include "core/transform.h"

namespace engine {
class Camera;
}

namespace game {

// Class holding the aim of one bullet as the rifle launches it: where the bullet is made
// (the point under the screen centre on the camera's near plane) and which way it flies
// (the camera's forward plus the aim offset and a random spread, in thousandths).
class BulletLaunch {
 public:
  BulletLaunch() = delete;

  // The world point under the centre pixel of the screen on the camera's near plane.
  static engine::vec3 spawnPoint(const engine::Camera& camera);
  // The spread of one axis: a whole number of thousandths from -spread to spread - 1
  // (0 when spread is 0 or less).
  static int drawSpread(int spread);
  // The normalised flight direction: `forward` + ((offset.x + rx), (offset.y + ry), rz)
  // thousandths, with rx, ry, rz drawn by drawSpread.
  static engine::vec3 direction(engine::vec3 forward, engine::vec2 offset, int spread);
};

}  // namespace game
