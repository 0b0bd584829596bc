#pragma once

#include <cstdint>

#include "core/layers.h"

namespace game {

// The layers of the game's scenes, each number named once. What a camera draws and what a ray
// tests are masks of these (engine::layerBit); layers 2 and 5 keep the meaning the engine
// gives them.
struct Layers {
  Layers() = delete;

  // What the aim ray and the bullets pass through: the player rig, the bullets, the cameras,
  // triggers and border volumes, clouds, and an animal's mover capsule (the rays look for the
  // hit zones inside it).
  static constexpr int kIgnoreRays = engine::kIgnoreRaysLayer;
  // Water, which the aim ray looks through.
  static constexpr int kWater = 4;
  // The interface's widgets.
  static constexpr int kUi = engine::kUiLayer;
  // The ground.
  static constexpr int kTerrain = 8;
  // Trees, rocks, buildings and fences.
  static constexpr int kProps = 9;
  // Every part of an animal, as the aim ray and the animal camera expect.
  static constexpr int kAnimals = 10;
  // The animals' heat glows: drawn by the animal camera only.
  static constexpr int kHeat = 11;
  // Effects (hit flashes, the hunt marker) and the third-person rifles: the aim ray skips them
  // and the follow camera draws them.
  static constexpr int kEffects = 26;
  // The first-person rifle, drawn by the weapon camera only.
  static constexpr int kWeapon = 27;
  // Interface objects placed in the world, which the aim ray skips.
  static constexpr int kInterfaceSpace = 29;
};

}  // namespace game
