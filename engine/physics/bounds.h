#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space, kept as its centre and half sizes (metres).
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  // The corner with the smallest coordinates.
  glm::vec3 min() const { return center - extents; }
  // The corner with the largest coordinates.
  glm::vec3 max() const { return center + extents; }
  // The full size along each axis.
  glm::vec3 size() const { return extents * 2.0f; }

  static Bounds fromMinMax(glm::vec3 lo, glm::vec3 hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  bool contains(glm::vec3 point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
  }
  // The smallest box holding both.
  Bounds merged(const Bounds& other) const {
    return fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  // Grown by `margin` metres on every side.
  Bounds expanded(float margin) const { return {center, extents + glm::vec3(margin)}; }
};

}  // namespace engine
