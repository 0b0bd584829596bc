/*
 * Turns a JSON array into a colour; at() throws on a missing element.
 */
#include "content/JsonData.h"

namespace game {

glm::vec3 JsonData::color(const nlohmann::json& value) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

}  // namespace game
