/*
 * Places a box collider in the world by applying its object's transform to the local centre and
 * size.
 */
#include "physics/box_collider.h"

namespace engine {

void BoxCollider::setSize(vec3 size) {
  size_ = glm::abs(size);
  shapeChanged();
}

vec3 BoxCollider::worldCenter() const {
  return transform()->transformPoint(center());
}

quat BoxCollider::worldRotation() const {
  return transform()->rotation();
}

vec3 BoxCollider::worldHalfExtents() const {
  // The absolute value keeps mirrored objects, with a negative scale, from giving negative half
  // lengths.
  return glm::abs(size_ * 0.5f * transform()->lossyScale());
}

Bounds BoxCollider::computeBounds() const {
  return localBoxBounds(center(), size_ * 0.5f);
}

}  // namespace engine
