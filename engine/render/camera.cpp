/*
 * Holds a perspective camera's settings and converts points between world, viewport fractions and
 * screen pixels. The setters refuse non-finite values and clamp the rest, so the matrices and
 * conversions can divide by the results without checks of their own. The screen conversions only
 * map pixels to and from fractions of the viewport and leave the perspective to the viewport pair.
 * Sizes are read from Screen on each call, so a resize needs no update here. Enabling adds the
 * camera to the render system's list, which the static lookups read, and disabling removes it.
 */
#include "render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/screen.h"
#include "render/render_system.h"

namespace engine {

namespace {

// The tangent of half the angle is a divisor in worldToViewportPoint, so the angle must stay above
// 0; at 180 degrees it would grow without bound.
constexpr float kMinFieldOfView = 1e-5f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNear = 1e-4f;

}  // namespace

Camera* Camera::main() {
  RenderSystem* system = RenderSystem::find();
  if (!system) return nullptr;
  for (Camera* camera : system->cameras()) {
    if (camera->compareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* system = RenderSystem::find();
  return system ? system->cameras() : std::vector<Camera*>{};
}

void Camera::setFieldOfView(float degrees) {
  // NaN would pass through the clamp, because its comparisons are all false; the old value is kept
  // instead.
  if (!std::isfinite(degrees)) return;
  fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::setNearClipPlane(float metres) {
  if (!std::isfinite(metres)) return;
  near_ = std::max(metres, kMinNear);
  // A near plane moved past the far plane pushes it out: near 1500 with far 1000 gives far 3000.
  if (far_ <= near_) far_ = near_ * 2.0f;
}

void Camera::setFarClipPlane(float metres) {
  if (!std::isfinite(metres)) return;
  // Here the far plane yields, so call order matters: with near at 20, asking for far 10 gives
  // 20.02.
  far_ = std::max(metres, near_ * 1.001f);
}

bool Camera::drawsLayer(int layer) const {
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined.
  return layer >= 0 && layer < 32 && (cullingMask_ & (1u << layer)) != 0;
}

void Camera::setRect(Viewport rect) {
  rect.x = std::clamp(rect.x, 0.0f, 1.0f);
  rect.y = std::clamp(rect.y, 0.0f, 1.0f);
  // The size is limited by the clamped corner, so x must be settled first: x 0.75 with width 0.5
  // leaves width 0.25.
  rect.width = std::clamp(rect.width, 0.0f, 1.0f - rect.x);
  rect.height = std::clamp(rect.height, 0.0f, 1.0f - rect.y);
  rect_ = rect;
}

int Camera::pixelX() const {
  return int(std::floor(rect_.x * float(Screen::width())));
}

int Camera::pixelY() const {
  return int(std::floor(rect_.y * float(Screen::height())));
}

int Camera::pixelWidth() const {
  return std::max(1, int(std::lround(rect_.width * float(Screen::width()))));
}

int Camera::pixelHeight() const {
  return std::max(1, int(std::lround(rect_.height * float(Screen::height()))));
}

float Camera::aspect() const {
  // Uses the unrounded size, so the ratio can differ slightly from pixelWidth over pixelHeight;
  // the floor of 1 prevents a division by zero.
  const float width = std::max(1.0f, rect_.width * float(Screen::width()));
  const float height = std::max(1.0f, rect_.height * float(Screen::height()));
  return width / height;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* pose = transform();
  // The conjugate of a unit quaternion is its inverse. The translation applies first, then the
  // rotation.
  return glm::mat4_cast(glm::conjugate(pose->rotation())) *
         glm::translate(glm::mat4(1.0f), -pose->position());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
  const float depth = std::max(viewport.z, near_);
  const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // With a 60 degree field of view, aspect 16:9 and depth 10, the corner (1, 1) lies about 10.26
  // right and 5.77 up.
  const glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect() * depth,
                        (viewport.y * 2.0f - 1.0f) * halfHeight * depth, depth);
  const Transform* pose = transform();
  return pose->position() + pose->rotation() * local;
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  const Transform* pose = transform();
  const glm::vec3 local = glm::conjugate(pose->rotation()) * (world - pose->position());
  const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // A point in the camera's own plane has no screen position; report the centre.
  if (std::abs(local.z) < 1e-12f) return glm::vec3(0.5f, 0.5f, local.z);
  // Behind the camera local.z is negative, which mirrors x and y, so callers must check the sign
  // of z before using them.
  const float ndcX = local.x / (local.z * halfHeight * aspect());
  const float ndcY = local.y / (local.z * halfHeight);
  return glm::vec3((ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z);
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  const float width = rect_.width * float(Screen::width());
  const float height = rect_.height * float(Screen::height());
  const float x0 = rect_.x * float(Screen::width());
  const float y0 = rect_.y * float(Screen::height());
  return viewportToWorldPoint(glm::vec3((screen.x - x0) / std::max(width, 1.0f),
                                        (screen.y - y0) / std::max(height, 1.0f), screen.z));
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 viewport = worldToViewportPoint(world);
  const float width = std::max(rect_.width * float(Screen::width()), 1.0f);
  const float height = std::max(rect_.height * float(Screen::height()), 1.0f);
  return glm::vec3(rect_.x * float(Screen::width()) + viewport.x * width,
                   rect_.y * float(Screen::height()) + viewport.y * height, viewport.z);
}

void Camera::onEnable() {
  RenderSystem::of(gameObject()->engine()).add(this);
}

void Camera::onDisable() {
  // The system is looked up as a pointer because it may be absent by now; then there is no list to
  // leave.
  if (RenderSystem* system = gameObject()->engine().system<RenderSystem>()) system->remove(this);
}

}  // namespace engine
