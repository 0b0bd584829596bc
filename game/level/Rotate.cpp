/*
 * Adds to its own copy of the start angles, so a full turn takes 3.6 s.
 */
#include "level/Rotate.h"

#include "core/time.h"
#include "core/transform.h"

namespace game {

namespace {

constexpr float kDegreesPerSecond = 100.0f;

}  // namespace

void Rotate::onStart() {
  angle = transform()->eulerAngles();
}

void Rotate::update() {
  angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
  transform()->setEulerAngles(angle);
}

}  // namespace game
