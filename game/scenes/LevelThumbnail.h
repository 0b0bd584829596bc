#pragma once

#include "content/GameData.h"
#include "core/game_object.h"
#include "scenes/UiBuilder.h"

namespace game {

// Class building a level card's small picture of its hunting ground, drawn from the layout:
// its sky, its ground's colour (snow in the second mode), its hills, trees of its style in
// the places its seed gives, and its water, under a veil that keeps the card's words clear.
class LevelThumbnail {
 public:
  LevelThumbnail() = delete;

  static engine::GameObject* build(UiBuilder& ui, engine::GameObject* parent,
                                   const LayoutEntry& layout, bool snow, engine::vec2 size);
  // Shows a shine sweeping across `parent` (a highlighted card, a button to press).
  static void addShine(UiBuilder& ui, engine::GameObject* parent, engine::vec2 size);
};

}  // namespace game
