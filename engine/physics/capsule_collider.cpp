/*
 * Reduces the capsule to a world-space core segment and radius, from which its bounds follow;
 * setters finish with shapeChanged() so a world holding the collider rebuilds it.
 */
#include "physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  radius_ = std::fabs(radius);
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = std::fabs(height);
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // worldSegment() indexes vec3 components with this value, so nothing outside 0 to 2 may be
  // stored.
  if (axis < 0 || axis > 2) {
    Log::warning("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; keeping {}", name(), axis,
                 direction_);
    return;
  }
  direction_ = axis;
  shapeChanged();
}

void CapsuleCollider::worldSegment(vec3& a, vec3& b, float& radius) const {
  const vec3 scale = glm::abs(transform()->lossyScale());
  const int across1 = (direction_ + 1) % 3;
  const int across2 = (direction_ + 2) % 3;
  // The cross-section stays round, so the larger scale across the axis wins: radius 0.5 along y
  // under scale (1, 2, 3) becomes 1.5.
  radius = radius_ * std::max(scale[across1], scale[across2]);
  // At least the radius, so a too short capsule becomes a sphere with a equal to b.
  const float halfLength = std::max(height_ * 0.5f * scale[direction_], radius);
  vec3 axis(0.0f);
  axis[direction_] = 1.0f;
  const vec3 middle = transform()->transformPoint(center());
  const vec3 along = transform()->rotation() * axis * (halfLength - radius);
  a = middle - along;
  b = middle + along;
}

Bounds CapsuleCollider::computeBounds() const {
  vec3 a;
  vec3 b;
  float radius;
  worldSegment(a, b, radius);
  return Bounds::fromMinMax(glm::min(a, b) - vec3(radius), glm::max(a, b) + vec3(radius));
}

}  // namespace engine
