#include "core/bounds.h"

namespace engine {

// A default box is a point at the origin, not an empty one, so the origin stays covered as it
// grows.
void Bounds::encapsulate(glm::vec3 point) {
  *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
  *this = merged(other);
}

Bounds Bounds::transformed(const glm::mat4& matrix) const {
  // The new half-size is the sum of the moved axes' absolute contributions.
  glm::vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis)
    extents += glm::abs(glm::vec3(matrix[axis])) * extents_[axis];
  return fromCenterExtents(glm::vec3(matrix * glm::vec4(center_, 1.0f)), extents);
}

}  // namespace engine
