#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game {

// Reading the game's JSON data files; only the .cpp files that load data include this.
class JsonData {
 public:
  JsonData() = delete;

  // The parsed document at `path`; throws with the file's name when it can't be read or
  // parsed.
  static nlohmann::json readFile(const std::string& path);
  // An RGB colour written as [r, g, b], each 0 to 1.
  static glm::vec3 color(const nlohmann::json& value);
};

}  // namespace game
