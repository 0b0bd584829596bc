#pragma once

#include <vector>

#include "content/GameData.h"
#include "core/engine.h"

namespace game {

// The shape of a hunting ground's ground: rolling hills from layered noise, flattened into
// a low rise where the player starts so the view reaches over the ground in front.
struct TerrainShape {
  float size = 400.0f;         // metres along x and z, centred on the origin
  int resolution = 129;        // samples per side
  std::vector<float> heights;  // row by row, rows along z

  // The terrain's height at world (x, z), read like the terrain collider reads it.
  float heightAt(float x, float z) const;
  // True when nothing of the ground rises into the straight line from `from` to `to`.
  bool clearLine(glm::vec3 from, glm::vec3 to, float margin = 0.3f) const;

  static TerrainShape of(const LayoutEntry& layout, float size, int resolution);
};

// Class building a ground object from its shape: the heightfield collider, the drawn mesh
// (grass, dirt and rock coloured by height and slope) and the draw distances, tagged
// "scene" on the terrain layer so that bullets stop on it.
class TerrainBuilder {
 public:
  TerrainBuilder() = delete;

  static constexpr int kTerrainLayer = 8;

  static engine::GameObject* build(engine::Engine& engine, const TerrainShape& shape,
                                   engine::Transform* parent);
};

}  // namespace game
