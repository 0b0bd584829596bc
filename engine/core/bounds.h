#pragma once

#include <glm/glm.hpp>

namespace engine {

// Class representing an axis-aligned box by its centre and half-size (metres), shared by
// every module that asks where things are: collider bounds, mesh and renderer bounds,
// culling. Its job is to answer the cheap questions: what does it contain, what does it
// overlap, what does it cover once moved by a matrix.
class Bounds {
 public:
  Bounds() = default;
  // A box of full `size` around `center`. Explicit, so that a brace pair is never taken
  // for (centre, half-size) by mistake: use fromCenterExtents for that.
  explicit Bounds(glm::vec3 center, glm::vec3 size) : center_(center), extents_(size * 0.5f) {}
  // The smallest box holding both corners.
  static Bounds fromMinMax(glm::vec3 min, glm::vec3 max) {
    const glm::vec3 low = glm::min(min, max);
    const glm::vec3 high = glm::max(min, max);
    return Bounds((low + high) * 0.5f, high - low);
  }
  // A box of half-size `extents` around `center`.
  static Bounds fromCenterExtents(glm::vec3 center, glm::vec3 extents) {
    Bounds box;
    box.center_ = center;
    box.extents_ = glm::abs(extents);
    return box;
  }

  glm::vec3 center() const { return center_; }
  // Half the size on each axis.
  glm::vec3 extents() const { return extents_; }
  glm::vec3 size() const { return extents_ * 2.0f; }
  glm::vec3 min() const { return center_ - extents_; }
  glm::vec3 max() const { return center_ + extents_; }

  // Grows the box to hold a point, or another box.
  void encapsulate(glm::vec3 point);
  void encapsulate(const Bounds& other);
  // The smallest box holding both.
  Bounds merged(const Bounds& other) const {
    return fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  // Grown by `margin` metres on every side.
  Bounds expanded(float margin) const {
    return fromCenterExtents(center_, extents_ + glm::vec3(margin));
  }
  // True when the point lies inside or on the surface.
  bool contains(glm::vec3 point) const {
    const glm::vec3 offset = glm::abs(point - center_);
    return offset.x <= extents_.x && offset.y <= extents_.y && offset.z <= extents_.z;
  }
  bool intersects(const Bounds& other) const {
    const glm::vec3 gap = glm::abs(other.center_ - center_) - (extents_ + other.extents_);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
  }
  // The axis-aligned box around this box moved by `matrix` (rotation, scale, translation).
  Bounds transformed(const glm::mat4& matrix) const;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 extents_{0.0f};
};

}  // namespace engine
