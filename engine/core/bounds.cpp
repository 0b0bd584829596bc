/*
 * Answers box questions from a centre and a half-size, building new boxes through two factories
 * that keep the half-size non-negative, as the containment and overlap tests need.
 */
#include "core/bounds.h"

namespace engine {

Bounds Bounds::fromMinMax(glm::vec3 min, glm::vec3 max) {
  const glm::vec3 low = glm::min(min, max);
  const glm::vec3 high = glm::max(min, max);
  return Bounds((low + high) * 0.5f, high - low);
}

Bounds Bounds::fromCenterExtents(glm::vec3 center, glm::vec3 extents) {
  Bounds box;
  box.center_ = center;
  box.extents_ = glm::abs(extents);
  return box;
}

// A default box is a point at the origin, not an empty one, so the origin stays covered as it
// grows.
void Bounds::encapsulate(glm::vec3 point) {
  *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
  *this = merged(other);
}

Bounds Bounds::merged(const Bounds& other) const {
  return fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

// The margin goes on the half-size: a size of 2 with margin 0.5 becomes 3.
Bounds Bounds::expanded(float margin) const {
  return fromCenterExtents(center_, extents_ + glm::vec3(margin));
}

bool Bounds::contains(glm::vec3 point) const {
  const glm::vec3 offset = glm::abs(point - center_);
  return offset.x <= extents_.x && offset.y <= extents_.y && offset.z <= extents_.z;
}

// Touching counts: centres 2 apart with half-sizes of 1 leave a gap of 0.
bool Bounds::intersects(const Bounds& other) const {
  const glm::vec3 gap = glm::abs(other.center_ - center_) - (extents_ + other.extents_);
  return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

Bounds Bounds::transformed(const glm::mat4& matrix) const {
  // The new half-size is the sum of the moved axes' absolute contributions.
  glm::vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis)
    extents += glm::abs(glm::vec3(matrix[axis])) * extents_[axis];
  return fromCenterExtents(glm::vec3(matrix * glm::vec4(center_, 1.0f)), extents);
}

}  // namespace engine
