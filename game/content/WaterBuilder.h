#pragma once

#include <vector>

#include "content/GameData.h"
#include "content/LayoutBuilder.h"
#include "core/engine.h"
#include "render/texture.h"

namespace game {

// Class building the water of a hunting ground: ponds and rivers on the water layer, drawn
// with the water shader (the surrounding mirrored in it, gentle waves, a shore fading out
// where the water grows shallow). Water stops nothing: it is outside the aim ray's and the
// bullets' layers. It carries a solid volume that only the navigation mesh minds, so animals
// walk around it, never into it.
class WaterBuilder {
 public:
  WaterBuilder() = delete;

  // Builds the layout's water under `layout`; a body of water that would cover the start or
  // a spawn point is left out with one log line. `surrounding` is the cube map it mirrors.
  static void build(engine::Engine& engine, engine::GameObject& layout, const LayoutEntry& entry,
                    const LayoutPlan& plan, std::shared_ptr<engine::Texture> surrounding);
  // Lets every bullet of the scene fly through water.
  static void letBulletsThrough(engine::Engine& engine);
};

}  // namespace game
