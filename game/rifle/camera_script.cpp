/*
 * Eases its object toward a point above the target while a flag is set.
 */
#include "rifle/camera_script.h"

#include <algorithm>

#include "core/time.h"

namespace game {

void camera_script::following() {
  following_camera = true;
}

void camera_script::fixedUpdate() {
  if (!following_camera || !Target) return;
  engine::Transform* self = transform();
  const engine::vec3 goal = Target->transform()->position() + engine::vec3(0.0f, 3.0f, 0.0f);
  // A 0.02 s step covers 2% of the remaining gap; the clamp prevents overshoot.
  const float share = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
  self->setPosition(glm::mix(self->position(), goal, share));
}

void camera_script::onDisable() {
  following_camera = false;
}

}  // namespace game
