#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game {

// Reading the game's JSON data files; only the .cpp files that load data include this.
class JsonData {
 public:
  JsonData() = delete;

  // An RGB colour written as [r, g, b], each 0 to 1.
  static glm::vec3 color(const nlohmann::json& value);
};

}  // namespace game
