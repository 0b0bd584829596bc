#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/DataEntry.h"
#include "content/GameData.h"

namespace fuzz {

// The game's own scene file `name`, parsed once: the targets that fuzz one file of the set
// pair it with the real others.
inline const nlohmann::json& realFile(std::string_view name) {
  static const auto parsed = [](const char* file) {
    return game::parseDataFile(file, game::readDataFile(game::GameData::dataFolder(), file));
  };
  static const nlohmann::json animals = parsed("animals.json");
  static const nlohmann::json levels = parsed("levels.json");
  static const nlohmann::json layouts = parsed("layouts.json");
  static const nlohmann::json wildlife = parsed("wildlife.json");
  return name == "animals.json"   ? animals
         : name == "levels.json"  ? levels
         : name == "layouts.json" ? layouts
                                  : wildlife;
}

// Loads any bytes as the scene file `name`, with the real others, the way the game loads its
// data; every refusal must be a DataError, and what loads must hold together as the scene
// builders rely on.
inline void loadScene(std::string_view name, const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json fuzzed =
        game::parseDataFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
    const auto file = [&](std::string_view which) -> const nlohmann::json& {
      return which == name ? fuzzed : realFile(which);
    };
    const game::GameData scene = game::GameData::fromJson(
        file("animals.json"), file("levels.json"), file("layouts.json"), file("wildlife.json"));
    for (const game::LevelEntry& level : scene.levels) {
      const game::AnimalKind& kind = scene.animal(level.animal);
      if (scene.layout(level.layout).spawnCount < level.TargetCount) __builtin_trap();
      // Only a level of a predator has animals that turn on the hunter.
      if (level.predators > level.TargetCount || (level.predators > 0 && !kind.aggressive)) {
        __builtin_trap();
      }
    }
  } catch (const game::DataError&) {
  }
}

}  // namespace fuzz
