#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/DataEntry.h"
#include "content/GameData.h"

namespace fuzz {

// The game's own scene file `name`, parsed once: the targets that fuzz one file of the set
// pair it with the real others.
inline const nlohmann::json& realFile(const char* name) {
  static const nlohmann::json animals = game::parseDataFile(
      "animals.json", game::readDataFile(game::GameData::dataFolder(), "animals.json"));
  static const nlohmann::json levels = game::parseDataFile(
      "levels.json", game::readDataFile(game::GameData::dataFolder(), "levels.json"));
  static const nlohmann::json layouts = game::parseDataFile(
      "layouts.json", game::readDataFile(game::GameData::dataFolder(), "layouts.json"));
  const std::string_view which(name);
  return which == "animals.json" ? animals : which == "levels.json" ? levels : layouts;
}

// Loads any bytes as the scene file `name`, with the real others, the way the game loads its
// data; every refusal must be a DataError, and what loads must hold together as the scene
// builders rely on.
inline void loadScene(const char* name, const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json fuzzed =
        game::parseDataFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view which(name);
    const game::GameData scene =
        game::GameData::fromJson(which == "animals.json" ? fuzzed : realFile("animals.json"),
                                 which == "levels.json" ? fuzzed : realFile("levels.json"),
                                 which == "layouts.json" ? fuzzed : realFile("layouts.json"));
    for (const game::LevelEntry& level : scene.levels) {
      scene.animal(level.animal);
      if (scene.layout(level.layout).spawnCount < level.TargetCount) __builtin_trap();
    }
  } catch (const game::DataError&) {
  }
}

}  // namespace fuzz
