#pragma once

#include "content/GameData.h"
#include "content/LayoutBuilder.h"
#include "core/engine.h"

namespace game {

// Class dressing the play scene for its environment, the one place that knows which of the
// scene's renderers belong to the eight groups the environment controller changes. It adds
// the ground cover (low brush and bare dirt patches) and the water to the level's layout, fans
// turning on the building fronts, the weather around the hunter (rain and the forest sound,
// switched on by the controller in the forest; falling snow and the snow wind when snow was
// chosen), a lens on every rifle scope, the turning sky, and the Game_Handler with its groups, snow
// materials and the two generated scope reflections.
class EnvironmentDressing {
 public:
  EnvironmentDressing() = delete;

  // Dresses the built scene: `layout` is the root of the level's layout `entry`, `player` the
  // hunter.
  static void build(engine::Engine& engine, engine::GameObject& layout, engine::GameObject& player,
                    const LayoutEntry& entry, const LayoutPlan& plan);
};

}  // namespace game
