/*
 * Plain arithmetic without state: a direction becomes angles, the difference of two angles becomes
 * a turn, and the turn becomes a finger movement in pixels.
 */
#include "app/autoplay_aim.h"

#include <algorithm>
#include <cmath>

namespace app {

glm::vec2 AutoplayAim::lookAngles(glm::vec3 direction) {
  const float length = glm::length(direction);
  if (length <= 0.0f) return glm::vec2(0.0f);
  const glm::vec3 unit = direction / length;
  const float yaw = glm::degrees(std::atan2(unit.x, unit.z));
  // Rounding can push the value just past 1, where asin would give NaN.
  const float elevation = glm::degrees(std::asin(std::clamp(unit.y, -1.0f, 1.0f)));
  return {yaw, elevation};
}

float AutoplayAim::yawDifference(float from, float to) {
  // fmod leaves a value strictly between -360 and 360, so one correction is enough: from 350 to 10
  // gives -340, then 20.
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn <= -180.0f) turn += 360.0f;
  return turn;
}

glm::vec2 AutoplayAim::dragFor(glm::vec2 turn, glm::vec2 degreesPerUnit, float unitsPerScreenHeight,
                               float screenHeight) {
  if (degreesPerUnit.x <= 0.0f || degreesPerUnit.y <= 0.0f || unitsPerScreenHeight <= 0.0f) {
    return glm::vec2(0.0f);
  }
  const float pixelsPerUnit = screenHeight / unitsPerScreenHeight;
  return turn / degreesPerUnit * pixelsPerUnit;
}

glm::vec3 AutoplayAim::leadPoint(glm::vec3 shooter, glm::vec3 target, glm::vec3 velocity,
                                 float speed) {
  // Also guards the divisions. For a target 300 m off, fleeing at 30 m/s from a 300 m/s bullet,
  // the flight goes from 1 s to 1.1 s, and the aim lies 333 m out.
  if (speed <= 0.0f) return target;
  float flight = glm::length(target - shooter) / speed;
  // Once more from where the target will be, which is close enough at rifle speeds.
  flight = glm::length(target + velocity * flight - shooter) / speed;
  return target + velocity * flight;
}

}  // namespace app
