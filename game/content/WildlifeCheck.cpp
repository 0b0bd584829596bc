/*
 * Checks the wildlife data against the animal roster and the level list. The roster is first
 * reduced to a map from kind id to whether it is aggressive; that map then decides which figures
 * each animal must give and which levels may have predators.
 */
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"
#include "state/LevelIndex.h"

namespace game {

void checkWildlife(const nlohmann::json& wildlife, const nlohmann::json& animals,
                   const nlohmann::json& levels) {
  const DataEntry file(wildlife, "wildlife.json");
  std::map<std::string, bool> predator;
  for (const auto& kind : animals.at("animals")) {
    // A kind without the "aggressive" flag counts as passive.
    predator[kind.at("id")] = kind.value("aggressive", false);
  }
  std::set<std::string> seen;
  for (const DataEntry& animal :
       file.list("animals", 1, 64, [](std::size_t i) { return fmt::format("animal {}", i); })) {
    const std::string id = animal.text("id", 40);
    auto kind = predator.find(id);
    // fail must not return here: kind->second below would dereference the end iterator.
    if (kind == predator.end())
      animal.fail(fmt::format("animal \"{}\" is not in animals.json", id));
    if (!seen.insert(id).second) animal.fail(fmt::format("id \"{}\" is used twice", id));
    animal.number("roamSpeed", 0.1, 30.0);
    // A predator needs a charge and a bite; a passive kind may leave them out, but what it
    // gives is read all the same.
    if (kind->second) {
      animal.number("chaseSpeed", 0.1, 60.0);
      animal.number("punchRate", 0.0, 60.0);
    } else {
      animal.number("chaseSpeed", 0.1, 60.0, 0.1);
      animal.number("punchRate", 0.0, 60.0, 0.0);
    }
  }
  const auto entries = file.indexedList("levels", LevelIndex::kLevelCount, "level");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DataEntry& level = entries[i];
    // Levels pair up by position, so both lists must keep the same order; at() throws if
    // levels.json is shorter.
    const auto& entry = levels.at("levels").at(i);
    const long long count = entry.at("TargetCount");
    const long long predators = level.whole("predators", 0, count);
    const std::string animal = entry.at("animal");
    // operator[] adds an unknown kind as false, so a level naming one fails here once it asks for
    // predators.
    if (predators > 0 && !predator[animal]) {
      level.fail(fmt::format("predators must be 0: \"{}\" is not aggressive", animal));
    }
    level.number("speed", 0.1, 5.0);
    level.number("reach", 1.0, 500.0);
    level.number("toughness", 0.1, 10.0, 1.0);
  }
}

}  // namespace game
