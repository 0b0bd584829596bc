/*
 * Turns the parsed animal, level, layout and wildlife JSON into one GameData value and answers
 * lookups on it. The load and parse entry points all end in fromFiles, which runs the checks first
 * and then the small readers, so the readers test little themselves. Wildlife values are merged
 * last into animals and levels already read. Levels and layouts are found by their position in the
 * list, animals by a search on their id.
 */
#include "content/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/JsonData.h"
#include "state/LevelIndex.h"

namespace game {

namespace {

using nlohmann::json;

// Fields read with at() must be present, or the JSON library throws and fromFiles turns that into
// a DataError; those read with value() may be absent.
AnimalKind readAnimal(const json& entry) {
  AnimalKind kind;
  kind.id = entry.at("id");
  kind.name = entry.at("name");
  kind.plan = entry.at("plan");
  kind.form = entry.value("form", "");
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
  // In the file each feature is a true or false field of its own; the true ones are gathered here
  // by name for has() to search. A new feature has to be added to this list to be read at all.
  for (const char* feature :
       {"mane", "stripes", "spots", "trunk", "tusks", "horn", "horns", "ears", "crest"}) {
    if (entry.value(feature, false)) kind.features.emplace_back(feature);
  }
  return kind;
}

LevelEntry readLevel(const json& entry) {
  LevelEntry level;
  level.index = entry.at("index");
  // The result is dereferenced untested, so the index must be one that LevelIndex accepts.
  level.layout = *LevelIndex::layout(level.index);
  level.animal = entry.at("animal");
  level.TargetCount = entry.at("TargetCount");
  level.kills = entry.at("kills");
  level.TimeCount = entry.at("TimeCount");
  level.headstatement = entry.at("headstatement");
  level.alert = entry.value("alert", false);
  if (entry.contains("herd")) {
    for (const json& member : entry.at("herd")) {
      level.herd.push_back({member.at("animal"), member.at("count")});
    }
  }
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
  layout.ground = entry.value("ground", std::string("grass"));
  layout.treeStyle = entry.value("treeStyle", std::string("mixed"));
  const json& start = entry.at("start");
  layout.start = {start.at("x").get<float>(), start.at("z").get<float>()};
  layout.startYaw = start.value("yaw", 0.0f);
  const json& spawn = entry.at("spawn");
  layout.spawnDistanceMin = spawn.at("distanceMin");
  layout.spawnDistanceMax = spawn.at("distanceMax");
  layout.spawnArc = spawn.at("arc");
  layout.spawnCount = spawn.at("count");
  // Without this entry failZone stays empty, which is how a layout without a fail volume is told
  // apart.
  if (entry.contains("failZone")) {
    const json& zone = entry.at("failZone");
    layout.failZone = FailZone{zone.at("kind"),
                               {zone.at("x").get<float>(), zone.at("z").get<float>()},
                               {zone.at("sizeX").get<float>(), zone.at("sizeZ").get<float>()}};
  }
  if (entry.contains("water")) {
    for (const json& water : entry.at("water")) {
      layout.water.push_back({{water.at("x").get<float>(), water.at("z").get<float>()},
                              {water.at("sizeX").get<float>(), water.at("sizeZ").get<float>()},
                              water.value("yaw", 0.0f),
                              water.value("depth", 1.0f)});
    }
  }
  return layout;
}

// The paces and bites of every kind and the predators of every level (checked already).
void readWildlife(const json& wildlife, GameData& data) {
  // Kinds are matched by id, and a kind the wildlife file leaves out keeps its defaults. The
  // optional fields fall back on the value already in the kind, so the defaults stay in one place,
  // the struct.
  for (const json& entry : wildlife.at("animals")) {
    const std::string id = entry.at("id");
    for (AnimalKind& kind : data.animals) {
      if (kind.id != id) continue;
      kind.roamSpeed = entry.at("roamSpeed");
      kind.chaseSpeed = entry.value("chaseSpeed", kind.chaseSpeed);
      kind.punchRate = entry.value("punchRate", kind.punchRate);
    }
  }
  for (const json& entry : wildlife.at("levels")) {
    // The index serves as a position in data.levels, so the levels must have been read before, in
    // index order.
    LevelEntry& level = data.levels.at(entry.at("index").get<std::size_t>());
    level.predators = entry.at("predators");
    level.speed = entry.at("speed");
    level.reach = entry.at("reach");
    level.toughness = entry.value("toughness", 1.0f);
  }
}

}  // namespace

// Rounds to the nearest whole number and never goes below 1: 100 hp at toughness 1.25 gives 125,
// while 1 hp at 0.3 rounds to 0 and is raised to 1.
int LevelEntry::hitPoints(const AnimalKind& kind) const {
  return std::max(1, int(std::lround(float(kind.hp) * toughness)));
}

bool AnimalKind::has(const std::string& feature) const {
  return std::find(features.begin(), features.end(), feature) != features.end();
}

std::string GameData::dataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* folder = std::getenv("SCOPEHUNT_DATA_DIR"); folder && *folder) return folder;
  return SCOPEHUNT_DATA_DIR;
}

// The static is built once, on the first call, so a later change of the environment variable has
// no effect. If load throws, nothing is kept and the next call tries again.
const GameData& GameData::get() {
  static const GameData data = load(dataFolder());
  return data;
}

GameData GameData::load(const std::string& folder) {
  // The game's own folder always has a wildlife file: an empty one is damaged, not absent.
  return fromJson(parseDataFile("animals.json", readDataFile(folder, "animals.json")),
                  parseDataFile("levels.json", readDataFile(folder, "levels.json")),
                  parseDataFile("layouts.json", readDataFile(folder, "layouts.json")),
                  parseDataFile("wildlife.json", readDataFile(folder, "wildlife.json")));
}

GameData GameData::fromTexts(std::string_view animalsText, std::string_view levelsText,
                             std::string_view layoutsText, std::string_view wildlifeText) {
  const json wildlife =
      wildlifeText.empty() ? json() : parseDataFile("wildlife.json", wildlifeText);
  // An empty text is passed on as a null pointer, not as a JSON null, because fromFiles would
  // check the latter as a real file.
  return fromFiles(
      parseDataFile("animals.json", animalsText), parseDataFile("levels.json", levelsText),
      parseDataFile("layouts.json", layoutsText), wildlifeText.empty() ? nullptr : &wildlife);
}

GameData GameData::fromJson(const json& animals, const json& levels, const json& layouts) {
  return fromFiles(animals, levels, layouts, nullptr);
}

GameData GameData::fromJson(const json& animals, const json& levels, const json& layouts,
                            const json& wildlife) {
  return fromFiles(animals, levels, layouts, &wildlife);
}

GameData GameData::fromFiles(const json& animals, const json& levels, const json& layouts,
                             const json* wildlifeFile) {
  // Every file is checked whole before anything is read from it; a wildlife file that is
  // there is checked like the rest, whatever it holds (a bare null included).
  checkAnimals(animals);
  checkLayouts(layouts);
  // Runs after the two checks above because it is handed their files as already checked; the
  // wildlife check in turn relies on the levels.
  checkLevels(levels, animals, layouts);
  if (wildlifeFile) checkWildlife(*wildlifeFile, animals, levels);
  // Without a wildlife file every animal roams at the default pace and none turns.
  const json wildlife =
      wildlifeFile ? *wildlifeFile : json{{"animals", json::array()}, {"levels", json::array()}};

  GameData data;
  // A reader that asks for a field its file's check does not know yet still fails with a
  // line naming the file rather than an abort.
  const char* reading = "animals.json";
  // `reading` is moved on before each file is read, so the message names the right one.
  try {
    for (const json& entry : animals.at("animals")) data.animals.push_back(readAnimal(entry));
    reading = "levels.json";
    for (const json& entry : levels.at("levels")) data.levels.push_back(readLevel(entry));
    reading = "layouts.json";
    // These two fallbacks must equal those in checkLayouts, which bounds positions by the same
    // size: at 400, a start may lie up to 200 from the centre.
    data.groundSize = layouts.value("size", 400.0f);
    data.groundResolution = layouts.value("resolution", 129);
    for (const json& entry : layouts.at("layouts")) data.layouts.push_back(readLayout(entry));
    reading = "wildlife.json";
    // Comes last because it fills in animals and levels that must already exist.
    readWildlife(wildlife, data);
  } catch (const json::exception& error) {
    throw DataError(fmt::format("{}: {}", reading, error.what()));
  }
  return data;
}

// The reference points into this object's own list, so it must not outlive the GameData or a
// change to that list.
const AnimalKind& GameData::animal(const std::string& id) const {
  for (const AnimalKind& kind : animals) {
    if (kind.id == id) return kind;
  }
  throw std::runtime_error("game data: no animal '" + id + "'");
}

const LevelEntry& GameData::level(int index) const {
  // Negative values are refused before the cast to std::size_t, which would turn them into huge
  // positions. With 40 levels, 39 is the last index accepted.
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
