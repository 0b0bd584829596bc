#include <string>

#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"
#include "state/LevelIndex.h"

namespace game {

void checkLevels(const nlohmann::json& levels, const nlohmann::json& animals,
                 const nlohmann::json& layouts) {
  const DataEntry file(levels, "levels.json");
  const auto entries = file.indexedList("levels", LevelIndex::kLevelCount, "level");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DataEntry& level = entries[i];
    // Both modes share the layouts by a fixed rule: level i and level i + 20 play layout i.
    // A layout written here would be a second rule that could disagree with it.
    const int layout = *LevelIndex::layout(int(i));
    if (level.value().contains("layout")) {
      level.fail(fmt::format("layout follows from the index (layout {}); leave it out", layout));
    }
    const auto isKnown = [&](const std::string& id) {
      bool known = false;
      for (const auto& kind : animals.at("animals")) known |= kind.at("id") == id;
      return known;
    };
    const std::string animal = level.text("animal", 40);
    if (!isKnown(animal)) level.fail(fmt::format("animal \"{}\" is not in animals.json", animal));
    const long long seats = layouts.at("layouts").at(std::size_t(layout)).at("spawn").at("count");
    const long long count = level.whole("TargetCount", 1, seats);
    const long long kills = level.whole("kills", 1, count);
    if (level.value().contains("herd")) {
      // A mission's herd is what its spawner makes: the level is won by killing all of it.
      long long herd = 0;
      for (const DataEntry& member : level.list("herd", 1, 8, [i](std::size_t m) {
             return fmt::format("level {}: herd {}", i, m);
           })) {
        const std::string kind = member.text("animal", 40);
        if (!isKnown(kind)) member.fail(fmt::format("animal \"{}\" is not in animals.json", kind));
        herd += member.whole("count", 0, seats);
      }
      if (herd != count)
        level.fail(fmt::format("the herd adds up to {}, TargetCount is {}", herd, count));
      if (kills != count) level.fail(fmt::format("kills must be {}, the whole herd", count));
    }
    level.number("TimeCount", 10.0, 3600.0);
    level.text("headstatement", 200);
    level.flag("alert");
  }
}

}  // namespace game
