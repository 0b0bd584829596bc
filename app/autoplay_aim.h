#pragma once

#include <glm/glm.hpp>

namespace app {

// Class holding the aiming arithmetic of the built-in player: the look angles of a direction, the
// finger movement over the drag area that turns the view by a given angle, and where to aim ahead
// of a moving animal. Angles are degrees; the yaw turns from +z toward +x, the elevation is
// positive upward.
class AutoplayAim {
 public:
  AutoplayAim() = delete;

  // Yaw and elevation of a direction (need not be unit length; zero gives zeros).
  static glm::vec2 lookAngles(glm::vec3 direction);
  // The turn from one yaw to another the short way round, in (-180, 180].
  static float yawDifference(float from, float to);
  // The finger movement, in pixels (right and up positive), that turns the view by `turn` (yaw
  // right, elevation up) when one unit of each axis turns it `degreesPerUnit` and the drag area
  // gives `unitsPerScreenHeight` units for a drag over the screen height.
  static glm::vec2 dragFor(glm::vec2 turn, glm::vec2 degreesPerUnit, float unitsPerScreenHeight,
                           float screenHeight);
  // The point to aim at so a bullet at `speed` metres per second from `shooter` meets a target at
  // `target` moving at `velocity` (one refinement of the flight time; the target itself when the
  // speed is not positive).
  static glm::vec3 leadPoint(glm::vec3 shooter, glm::vec3 target, glm::vec3 velocity, float speed);
};

}  // namespace app
