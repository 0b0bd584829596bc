#pragma once

#include <memory>

#include "render/material.h"
#include "render/texture.h"

namespace game {

// Class making the looks the two environments need: the scope's reflections (small cube
// maps of a snowy and of a forest surrounding, generated as sky over ground) and the snow
// version of a surface (its material with a cover of snow on whatever faces up, and a
// paler, colder colour).
class EnvironmentLook {
 public:
  EnvironmentLook() = delete;

  // The scope's reflection in the snow: pale sky over white ground.
  static std::shared_ptr<engine::Texture> snowCube();
  // The scope's reflection in the forest: blue sky over green ground and tree line.
  static std::shared_ptr<engine::Texture> forestCube();
  // A copy of `forest` (or of a plain surface when there is none) for snow: "_Snow" (0 to 1)
  // says how much of an upward-facing surface is white; the rest is paled toward the cold.
  static std::shared_ptr<engine::Material> snowVersion(const engine::Material* forest, float cover,
                                                       const std::string& name);
  // The colour a snowy surface shows at full cover.
  static constexpr engine::Color kSnowColor{0.93f, 0.95f, 1.0f, 1.0f};
};

}  // namespace game
