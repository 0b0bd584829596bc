#pragma once

#include "content/GameData.h"
#include "content/TerrainBuilder.h"
#include "core/engine.h"

namespace game {

// Class building the borders of a hunting ground: the fail volume of a layout that has
// one (a trigger carrying failscript for an "escape" border the animals must not cross,
// failscript1 for a "route" nobody may step onto), shown to the player along its near edge
// as a fence or a line of flags; and the invisible walls at the ground's edge that keep the
// roaming animals on it.
class BorderBuilder {
 public:
  BorderBuilder() = delete;

  // The fail volume and its fence or flags, under `parent`.
  static engine::GameObject* failZone(engine::Engine& engine, const FailZone& zone,
                                      const TerrainShape& shape, engine::Transform* parent);
  // Four walls along the edges of the ground, under `parent`; rays pass through them.
  static void groundEdges(engine::Engine& engine, const TerrainShape& shape,
                          engine::Transform* parent);
};

}  // namespace game
