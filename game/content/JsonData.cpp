#include "content/JsonData.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace game {

nlohmann::json JsonData::readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("can't read the game data file {}", path));
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(
        fmt::format("the game data file {} is damaged: {}", path, error.what()));
  }
}

glm::vec3 JsonData::color(const nlohmann::json& value) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

}  // namespace game
