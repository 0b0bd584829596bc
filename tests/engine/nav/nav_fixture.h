#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/engine.h"
#include "nav/detail/nav_geometry.h"
#include "physics/box_collider.h"
#include "physics/terrain_collider.h"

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

// A scene of 24 x 24 units of terrain around the origin, with a 4 x 3 x 4 box in the middle.
// `slope` raises the terrain by that much per unit of x.
inline void buildField(Engine& engine, float slope = 0.0f) {
  GameObject* ground = engine.createObject("terrain");
  ground->transform()->setPosition({-12, 0, -12});
  auto* terrain = ground->addComponent<TerrainCollider>();
  constexpr int kSamples = 25;
  std::vector<float> heights(std::size_t(kSamples * kSamples));
  for (int row = 0; row < kSamples; ++row) {
    for (int column = 0; column < kSamples; ++column) {
      heights[std::size_t(row * kSamples + column)] = slope * float(column);
    }
  }
  terrain->setHeights(kSamples, kSamples, heights);
  terrain->setSize({24, 24});

  GameObject* rock = engine.createObject("rock");
  rock->transform()->setPosition({0, kBoxHalf.y + slope * 12.0f, 0});
  rock->addComponent<BoxCollider>()->setSize(kBoxHalf * 2.0f);
}

}  // namespace engine::testing
