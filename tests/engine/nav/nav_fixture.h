#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "nav/nav_geometry.h"

namespace engine::testing {

// Half the side of the fixture's square field, and the box in its middle.
inline constexpr float kFieldHalf = 12.0f;
inline constexpr glm::vec3 kBoxHalf{2.0f, 1.5f, 2.0f};

// A flat field of 24 x 24 units around the origin at height 0 (four tiles with the default
// settings), given as a 1-unit height grid like a terrain.
inline NavGeometry flatField() {
  NavGeometry geometry;
  const int samples = int(2 * kFieldHalf) + 1;
  std::vector<float> heights(std::size_t(samples * samples), 0.0f);
  geometry.addGroundGrid(glm::vec3(-kFieldHalf, 0, -kFieldHalf), samples, samples, glm::vec2(1.0f),
                         heights);
  return geometry;
}

// The flat field with a 4 x 3 x 4 box standing on its middle.
inline NavGeometry fieldWithBox() {
  NavGeometry geometry = flatField();
  geometry.addObstacleBox(glm::vec3(0, kBoxHalf.y, 0), kBoxHalf);
  return geometry;
}

// Whether a point lies over the box's footprint grown by `margin`.
inline bool overBox(glm::vec3 p, float margin) {
  return std::abs(p.x) < kBoxHalf.x + margin && std::abs(p.z) < kBoxHalf.z + margin;
}

}  // namespace engine::testing
