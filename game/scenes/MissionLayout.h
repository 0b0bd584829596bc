#pragma once

#include "content/LayoutBuilder.h"
#include "core/engine.h"
#include "level/LevelContext.h"

namespace game {

// Class building the spawner of a mission level into its layout: a MissionHandler whose
// children are the spawn points, the player's start, the introduction (a picture of the
// herd's leader in a corner of the screen and a marker over where the herd grazes, both
// shown until the objective is acknowledged) and the herd's animal templates.
class MissionLayout {
 public:
  MissionLayout() = delete;

  // Adds the spawner of the level's herd under `layout`; nothing for a level without a herd.
  // Returns the spawner's object, or nullptr.
  static engine::GameObject* build(engine::Engine& engine, engine::GameObject& layout,
                                   const LayoutPlan& plan, const LevelContext& context);
};

}  // namespace game
