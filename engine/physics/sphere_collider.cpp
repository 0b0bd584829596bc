/*
 * Describes a sphere in world space from its local centre and radius and the object's transform.
 */
#include "physics/sphere_collider.h"

#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
  radius_ = std::fabs(radius);
  shapeChanged();
}

vec3 SphereCollider::worldCenter() const {
  return transform()->transformPoint(center());
}

float SphereCollider::worldRadius() const {
  const vec3 scale = glm::abs(transform()->lossyScale());
  // Radius 0.5 under scale (1, -3, 2) gives 1.5, since signs are dropped.
  return radius_ * std::max(scale.x, std::max(scale.y, scale.z));
}

Bounds SphereCollider::computeBounds() const {
  return Bounds::fromCenterExtents(worldCenter(), vec3(worldRadius()));
}

}  // namespace engine
