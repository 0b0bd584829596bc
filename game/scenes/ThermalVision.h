#pragma once

#include "core/engine.h"

namespace game {

class LevelsHandler;
class UiBuilder;

// Class putting thermal vision into the play scene: the cool colour wash on the player's
// view camera, the animal camera (animals and their heat glows only, over the picture,
// zooming with the scope), and on the HUD the thermal button (T on a keyboard) with its
// draining bar, all handed to the level controller.
class ThermalVision {
 public:
  ThermalVision() = delete;

  // Names of the HUD widgets, for the shortcuts and the built-in player.
  static constexpr const char* kButtonName = "ThermalButton";
  static constexpr const char* kBarName = "ThermalBar";

  // Builds it all for the view camera `eye` (the level controller's FPSCamera) and the
  // controls canvas.
  static void build(engine::Engine& engine, LevelsHandler& levels, engine::GameObject& eye,
                    UiBuilder& ui, engine::GameObject& controls);
  // Keeps the heat glows out of every camera but the animal camera; call once every camera
  // of the scene is built.
  static void keepHeatToAnimalCamera(engine::Engine& engine);
};

}  // namespace game
