#include "content/GameData.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/JsonData.h"

namespace game {

namespace {

using nlohmann::json;

json readJson(const std::string& folder, const char* file) {
  return JsonData::readFile(folder + "/" + file);
}

AnimalKind readAnimal(const json& entry) {
  AnimalKind kind;
  kind.id = entry.at("id");
  kind.name = entry.at("name");
  kind.plan = entry.at("plan");
  kind.length = entry.at("length");
  kind.height = entry.at("height");
  kind.width = entry.at("width");
  kind.hp = entry.at("hp");
  kind.Score = entry.at("Score");
  kind.walkSpeed = entry.at("walkSpeed");
  kind.runSpeed = entry.at("runSpeed");
  kind.color = JsonData::color(entry.at("color"));
  kind.accent = JsonData::color(entry.at("accent"));
  kind.aggressive = entry.value("aggressive", false);
  for (const char* feature :
       {"mane", "stripes", "spots", "trunk", "tusks", "horn", "horns", "ears", "crest"}) {
    if (entry.value(feature, false)) kind.features.emplace_back(feature);
  }
  return kind;
}

LevelEntry readLevel(const json& entry) {
  LevelEntry level;
  level.index = entry.at("index");
  level.layout = entry.at("layout");
  level.animal = entry.at("animal");
  level.TargetCount = entry.at("TargetCount");
  level.kills = entry.at("kills");
  level.TimeCount = entry.at("TimeCount");
  level.headstatement = entry.at("headstatement");
  level.alert = entry.value("alert", false);
  return level;
}

LayoutEntry readLayout(const json& entry) {
  LayoutEntry layout;
  layout.index = entry.at("index");
  layout.name = entry.at("name");
  layout.seed = entry.at("seed");
  layout.hills = entry.at("hills");
  layout.trees = entry.at("trees");
  layout.rocks = entry.at("rocks");
  layout.walls = entry.value("walls", 0);
  layout.pipes = entry.value("pipes", 0);
  layout.facades = entry.value("facades", 0);
  const json& start = entry.at("start");
  layout.start = {start.at("x").get<float>(), start.at("z").get<float>()};
  layout.startYaw = start.value("yaw", 0.0f);
  const json& spawn = entry.at("spawn");
  layout.spawnDistanceMin = spawn.at("distanceMin");
  layout.spawnDistanceMax = spawn.at("distanceMax");
  layout.spawnArc = spawn.at("arc");
  layout.spawnCount = spawn.at("count");
  if (entry.contains("failZone")) {
    const json& zone = entry.at("failZone");
    layout.failZone = FailZone{zone.at("kind"),
                               {zone.at("x").get<float>(), zone.at("z").get<float>()},
                               {zone.at("sizeX").get<float>(), zone.at("sizeZ").get<float>()}};
  }
  return layout;
}

void check(bool ok, const std::string& message) {
  if (!ok) throw std::runtime_error("game data: " + message);
}

// The paces and bites of every kind and the predators of every level.
void readWildlife(const json& wildlife, GameData& data) {
  for (const json& entry : wildlife.at("animals")) {
    const std::string id = entry.at("id");
    auto kind = std::find_if(data.animals.begin(), data.animals.end(),
                             [&](const AnimalKind& k) { return k.id == id; });
    check(kind != data.animals.end(), fmt::format("wildlife.json names no known animal '{}'", id));
    kind->roamSpeed = entry.at("roamSpeed");
    check(kind->roamSpeed > 0.0f, fmt::format("animal '{}' does not roam", id));
    if (kind->aggressive) {
      kind->chaseSpeed = entry.at("chaseSpeed");
      kind->punchRate = entry.at("punchRate");
      check(kind->chaseSpeed > 0.0f && kind->punchRate >= 0.0f,
            fmt::format("animal '{}' needs a chase speed and a bite rate of 0 or more", id));
    }
  }
  const json& levels = wildlife.at("levels");
  check(levels.size() == data.levels.size(),
        fmt::format("wildlife.json has {} levels, not {}", levels.size(), data.levels.size()));
  for (const json& entry : levels) {
    const int index = entry.at("index");
    check(index >= 0 && index < int(data.levels.size()),
          fmt::format("wildlife.json has a level {}", index));
    LevelEntry& level = data.levels[std::size_t(index)];
    level.predators = entry.at("predators");
    level.speed = entry.at("speed");
    level.reach = entry.at("reach");
  }
}

}  // namespace

bool AnimalKind::has(const std::string& feature) const {
  return std::find(features.begin(), features.end(), feature) != features.end();
}

std::string GameData::dataFolder() {
  if (const char* folder = std::getenv("SCOPEHUNT_DATA_DIR"); folder && *folder) return folder;
  return SCOPEHUNT_DATA_DIR;
}

const GameData& GameData::get() {
  static const GameData data = load(dataFolder());
  return data;
}

GameData GameData::load(const std::string& folder) {
  GameData data;
  try {
    // Each document is held in a local: a range-for over a member of a temporary would
    // outlive the temporary.
    const json animals = readJson(folder, "animals.json");
    for (const json& entry : animals.at("animals")) data.animals.push_back(readAnimal(entry));
    const json levels = readJson(folder, "levels.json");
    for (const json& entry : levels.at("levels")) data.levels.push_back(readLevel(entry));
    const json layouts = readJson(folder, "layouts.json");
    data.groundSize = layouts.value("size", 400.0f);
    data.groundResolution = layouts.value("resolution", 129);
    for (const json& entry : layouts.at("layouts")) data.layouts.push_back(readLayout(entry));
    const json wildlife = readJson(folder, "wildlife.json");
    readWildlife(wildlife, data);
  } catch (const json::exception& error) {
    throw std::runtime_error(
        fmt::format("game data in {} is incomplete: {}", folder, error.what()));
  }

  check(int(data.levels.size()) == kLevelCount,
        fmt::format("{} levels, not {}", data.levels.size(), kLevelCount));
  check(int(data.layouts.size()) == kLayoutCount,
        fmt::format("{} layouts, not {}", data.layouts.size(), kLayoutCount));
  check(data.groundResolution >= 2 && data.groundSize > 0.0f,
        "the ground needs a size and 2+ samples");
  for (int i = 0; i < kLevelCount; ++i) {
    const LevelEntry& level = data.levels[std::size_t(i)];
    check(level.index == i, fmt::format("level entry {} says it is {}", i, level.index));
    check(level.layout == (i < 20 ? i : i - 20), fmt::format("level {} is on the wrong layout", i));
    data.animal(level.animal);  // throws for an unknown id
    check(
        level.kills >= 1 && level.kills <= level.TargetCount,
        fmt::format("level {} asks for {} kills of {} animals", i, level.kills, level.TargetCount));
    check(level.TimeCount > 0.0f, fmt::format("level {} has no time", i));
    check(level.predators >= 0 && level.predators <= level.TargetCount,
          fmt::format("level {} has {} predators among {} animals", i, level.predators,
                      level.TargetCount));
    check(level.predators == 0 || data.animal(level.animal).aggressive,
          fmt::format("level {} makes predators of the passive '{}'", i, level.animal));
    check(level.speed > 0.0f, fmt::format("level {} has animals that do not move", i));
    check(level.reach > 0.0f, fmt::format("level {} has predators that never notice", i));
    check(data.layouts[std::size_t(level.layout)].spawnCount >= level.TargetCount,
          fmt::format("layout {} can't seat the {} animals of level {}", level.layout,
                      level.TargetCount, i));
  }
  for (int i = 0; i < kLayoutCount; ++i) {
    check(data.layouts[std::size_t(i)].index == i,
          fmt::format("layout entry {} is out of order", i));
  }
  return data;
}

const AnimalKind& GameData::animal(const std::string& id) const {
  for (const AnimalKind& kind : animals) {
    if (kind.id == id) return kind;
  }
  throw std::runtime_error("game data: no animal '" + id + "'");
}

const LevelEntry& GameData::level(int index) const {
  if (index < 0 || index >= int(levels.size())) {
    throw std::runtime_error(fmt::format("game data: no level {}", index));
  }
  return levels[std::size_t(index)];
}

const LayoutEntry& GameData::layout(int index) const {
  if (index < 0 || index >= int(layouts.size())) {
    throw std::runtime_error(fmt::format("game data: no layout {}", index));
  }
  return layouts[std::size_t(index)];
}

}  // namespace game
