#pragma once

#include <string>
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

// The colours of a hunting ground's ground: its grass, the bare earth of its patches and
// gentle slopes, and the rock of its steep ones.
struct GroundLook {
  glm::vec3 grass{0.30f, 0.45f, 0.18f};
  glm::vec3 dirt{0.42f, 0.34f, 0.22f};
  glm::vec3 rock{0.45f, 0.44f, 0.42f};
  // Share of the flat ground showing earth in patches (0 none, 1 about half).
  float patches = 0.35f;

  // The look a layout names ("grass", "dry", "red", "dark", "rock"); grass otherwise.
  static GroundLook named(const std::string& name);
  // The ground's colour at a sample with this slope (rise over run) and patch noise (-1..1).
  glm::vec3 colorAt(float slope, float patchNoise) const;
};

// Class building a ground object from its shape: the heightfield collider, the drawn mesh
// (grass, dirt and rock coloured by height and slope) and the draw distances, tagged
// "scene" on the terrain layer so that bullets stop on it.
class TerrainBuilder {
 public:
  TerrainBuilder() = delete;

  static engine::GameObject* build(engine::Engine& engine, const TerrainShape& shape,
                                   engine::Transform* parent, const GroundLook& look = {});
};

}  // namespace game
