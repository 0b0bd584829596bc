#include <string>

#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"

namespace game {

void checkLevels(const nlohmann::json& levels, const nlohmann::json& animals,
                 const nlohmann::json& layouts) {
  const DataEntry file(levels, "levels.json");
  const auto entries = file.list("levels", GameData::kLevelCount, GameData::kLevelCount,
                                 [](std::size_t i) { return fmt::format("level {}", i); });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DataEntry& level = entries[i];
    if (level.whole("index", 0, GameData::kLevelCount - 1) != (long long)i) {
      level.fail(fmt::format("index must be {}, its place in the list", i));
    }
    // Both modes share the layouts: level i and level i + 20 play layout i.
    const long long layout = level.whole("layout", 0, GameData::kLayoutCount - 1);
    if (layout != (long long)i % GameData::kLayoutCount) {
      level.fail(fmt::format("layout must be {}, got {}", i % GameData::kLayoutCount, layout));
    }
    const std::string animal = level.text("animal", 40);
    bool known = false;
    for (const auto& kind : animals.at("animals")) known |= kind.at("id") == animal;
    if (!known) level.fail(fmt::format("animal \"{}\" is not in animals.json", animal));
    const long long seats = layouts.at("layouts").at(std::size_t(layout)).at("spawn").at("count");
    const long long count = level.whole("TargetCount", 1, seats);
    level.whole("kills", 1, count);
    level.number("TimeCount", 10.0, 3600.0);
    level.text("headstatement", 200);
    level.flag("alert");
  }
}

}  // namespace game
