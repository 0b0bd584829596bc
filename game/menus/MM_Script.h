#pragma once

#include "core/component.h"

namespace game {

// Class representing the main menu's controller. For now it only holds the process-wide
// flags by which the play scene tells the next menu start what to open: the level list
// after the next-level button, the rifle shop after the first level, and whether the player
// is coming back from a level. The menu's panels, buttons and loader come later.
class MM_Script : public engine::Behaviour {
  ENGINE_COMPONENT(MM_Script)

  // Open the level list at the next menu start instead of the main panel.
  static bool NextLevel;
  // With NextLevel, open the rifle shop instead.
  static bool NextGun;
  // The player returns from a level; the menu then shows an interstitial when it opens.
  static bool isBack;
};

}  // namespace game
