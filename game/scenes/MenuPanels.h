#pragma once

#include "core/engine.h"
#include "scenes/UiBuilder.h"

namespace game {

class MM_Script;

// Class building the parts of the menu scene, each under the canvas it is given: the level
// selection, the rifle shop, and the daily-reward and settings panels. The menu scene's
// builder puts them together.
class MenuPanels {
 public:
  MenuPanels() = delete;

  // The level selection panel with the mission selection on its first child; fills the
  // menu controller's level-selection fields.
  static engine::GameObject* levelSelection(UiBuilder& ui, engine::GameObject* canvas,
                                            MM_Script& menu);
  // The rifle shop panel with its inspection stage.
  static engine::GameObject* rifleShop(engine::Engine& engine, UiBuilder& ui,
                                       engine::GameObject* canvas, MM_Script& menu);
  // The daily-reward facility, its panel and the link that pays its claims.
  static engine::GameObject* dailyReward(UiBuilder& ui, engine::GameObject* canvas);
  // The settings panel with the quality slider and the sound and music switches; hidden.
  static engine::GameObject* settings(UiBuilder& ui, engine::GameObject* canvas);
  // A full-screen loading panel with a title; returns the panel.
  static engine::GameObject* loadingScreen(UiBuilder& ui, engine::GameObject* canvas,
                                           const std::string& name, const std::string& title);
};

}  // namespace game
