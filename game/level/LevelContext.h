#pragma once

#include <optional>
#include <vector>

#include "content/GameData.h"

namespace game {

// Class describing the level one play scene is built for, made once when the scene is built
// and handed to every builder of the scene, which pass the index on to the components
// through their fields: the chosen index, the level whose content the scene shows, its
// layout, its data entry, its animal kind and its herd.
class LevelContext {
 public:
  // The level chosen for the play scene about to be built: the one place of the play scene
  // that reads Global_Scripts::CurrLevelIndex.
  static LevelContext chosen(const GameData& data);
  // The context of `index`; an index outside 0 to 39 shows level 0's content.
  static LevelContext of(const GameData& data, int index);

  // The chosen index as the menu set it, even outside 0 to 39: analytics, unlocking and
  // the per-level tables of the components use it as it is.
  int index = 0;
  // The level whose content the scene is built from: `index`, or 0 outside the levels.
  int contentLevel = 0;
  // The layout the content level plays on.
  int layout = 0;

  // Whether `index` is one of the 40 levels; outside them no layout is switched on and
  // the scene stays as built.
  bool isPlayable() const;
  // The content level's data entry, its layout's entry, its animal kind and mixed herd
  // (empty for a level whose animals the level controller spawns).
  const LevelEntry& entry() const { return *entry_; }
  const LayoutEntry& layoutEntry() const { return *layout_; }
  const AnimalKind& animal() const { return *animal_; }
  const std::vector<HerdMember>& herd() const { return entry_->herd; }
  // The countdown of the chosen level in seconds; none outside the levels.
  std::optional<float> timeLimit() const;

 private:
  const LevelEntry* entry_ = nullptr;
  const LayoutEntry* layout_ = nullptr;
  const AnimalKind* animal_ = nullptr;
};

}  // namespace game
