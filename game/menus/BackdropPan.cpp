/*
 * Adds speed times unscaled frame time to yaw: 0.5 s at 2 gives 1 degree.
 */
#include "menus/BackdropPan.h"

#include "core/time.h"
#include "core/transform.h"

namespace game {

void BackdropPan::update() {
  engine::vec3 angles = transform()->eulerAngles();
  angles.y += speed * engine::Time::unscaledDeltaTime();
  transform()->setEulerAngles(angles);
}

}  // namespace game
