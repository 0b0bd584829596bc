/*
 * Recomputes the camera's vertical field of view in each late update from its viewport's current
 * shape.
 */
#include "camera/WidthFit.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/game_object.h"
#include "core/screen.h"
#include "render/camera.h"

namespace game {

namespace {

constexpr float kWidest = 110.0f;

}  // namespace

float WidthFit::verticalFor(float horizontal, float least, float aspect) {
  if (aspect <= 0.0f) return least;
  const float half = glm::radians(horizontal) * 0.5f;
  const float vertical = glm::degrees(2.0f * std::atan(std::tan(half) / aspect));
  // For 58 degrees across and a least of 38, 16:9 gives 34.6, raised to 38, and 4:3 gives 45.1,
  // kept.
  return std::clamp(vertical, least, kWidest);
}

void WidthFit::lateUpdate() {
  auto* camera = getComponent<engine::Camera>();
  if (!camera) return;
  const engine::Camera::Viewport view = camera->rect();
  const float width = float(engine::Screen::width()) * view.width;
  const float height = float(engine::Screen::height()) * view.height;
  // A view without area has no aspect, so the camera keeps its last field of view.
  if (width <= 0.0f || height <= 0.0f) return;
  camera->setFieldOfView(verticalFor(horizontalDegrees, leastVerticalDegrees, width / height));
}

}  // namespace game
