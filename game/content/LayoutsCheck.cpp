#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"
#include "state/LevelIndex.h"

namespace game {

void checkLayouts(const nlohmann::json& layouts) {
  const DataEntry file(layouts, "layouts.json");
  // The ground every layout stands on: its size bounds the navigation mesh's build time (about
  // ten seconds at 1000 m), its sample count the terrain's memory.
  const double size = file.number("size", 100.0, 1000.0, 400.0);
  file.whole("resolution", 2, 1025, 129);
  const double half = size / 2.0;
  const auto entries = file.indexedList("layouts", LevelIndex::kLayoutCount, "layout");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DataEntry& layout = entries[i];
    layout.text("name", 60);
    layout.whole("seed", 0, 4294967295LL);
    layout.number("hills", 0.0, 100.0);
    // Props are placed one by one: their counts bound the time and memory of a build.
    layout.whole("trees", 0, 1000);
    layout.whole("rocks", 0, 1000);
    layout.whole("walls", 0, 50, 0);
    layout.whole("pipes", 0, 50, 0);
    layout.whole("facades", 0, 50, 0);
    layout.choice("ground", {"grass", "dry", "red", "dark", "rock"}, "grass");
    layout.choice("treeStyle", {"mixed", "acacia", "pine"}, "mixed");
    const DataEntry start = layout.object("start");
    start.number("x", -half, half);
    start.number("z", -half, half);
    start.number("yaw", -360.0, 360.0, 0.0);
    const DataEntry spawn = layout.object("spawn");
    const double nearest = spawn.number("distanceMin", 1.0, size);
    spawn.number("distanceMax", nearest, size);
    spawn.number("arc", 0.0, 180.0);
    spawn.whole("count", 1, 100);
    if (const auto zone = layout.optionalObject("failZone")) {
      zone->choice("kind", {"route", "escape"});
      zone->number("x", -size, size);
      zone->number("z", -size, size);
      zone->number("sizeX", 0.1, 2.0 * size);
      zone->number("sizeZ", 0.1, 2.0 * size);
    }
    // Ponds and rivers: ellipses on the ground, a few at most.
    if (layout.value().contains("water")) {
      for (const DataEntry& water : layout.list("water", 1, 4, [i](std::size_t w) {
             return fmt::format("layout {}: water {}", i, w);
           })) {
        water.number("x", -half, half);
        water.number("z", -half, half);
        water.number("sizeX", 2.0, 2.0 * size);
        water.number("sizeZ", 2.0, 2.0 * size);
        water.number("yaw", -360.0, 360.0, 0.0);
        water.number("depth", 0.1, 10.0, 1.0);
      }
    }
  }
}

}  // namespace game
