#pragma once

#include <vector>

#include "content/GameData.h"
#include "content/TerrainBuilder.h"
#include "core/engine.h"

namespace game {

// Where things go on one hunting ground: its ground, the player's start and the spawn
// points. Planned from the layout's seed alone, so a layout is the same in every run.
struct LayoutPlan {
  TerrainShape shape;
  glm::vec3 startPosition{0.0f};  // the player's feet
  float startYaw = 0.0f;          // degrees
  std::vector<glm::vec3> spawnPoints;
  std::vector<float> spawnYaw;  // each spawn point faces the start, roughly

  // Height of the player's eyes above the start.
  static constexpr float kEyeHeight = 1.7f;
  glm::vec3 eye() const { return startPosition + glm::vec3(0, kEyeHeight, 0); }
};

// Class building a level layout: plans it, then builds its ground, its props (kept off the
// lines of sight from the start to the spawn points, so every animal can be seen from the
// start), the walls that keep the animals on the ground and, where the level's animals must
// not get away, the fail volume at the far side with its fence or flags.
class LayoutBuilder {
 public:
  LayoutBuilder() = delete;

  static LayoutPlan plan(const LayoutEntry& layout, float size, int resolution);
  // The layout's object (inactive until the level controller activates it) under `parent`.
  static engine::GameObject* build(engine::Engine& engine, const LayoutEntry& layout,
                                   const LayoutPlan& plan, engine::Transform* parent);
};

}  // namespace game
