#pragma once

#include "core/engine.h"

namespace game {

// Class building the menu scene "MainMenu" (build index 1): the main menu with its play,
// rifles, daily-reward, settings, rate, more-games, privacy and exit buttons and the coin
// balance; the level selection with the mode and environment choice and the two level
// lists; the rifle shop with its inspection view; the daily-reward, settings, exit and
// privacy panels; and the loading screens. The menu controller, the mission selection and
// the shop decide which of them is shown.
class MainMenuScene {
 public:
  MainMenuScene() = delete;

  static void build(engine::Engine& engine);
};

}  // namespace game
