/*
 * Reads the rifle and bullet tables from `rifles.json` and answers lookups in them by index. The
 * text is parsed and checked as a whole before any entry is converted, and the shared copy is
 * loaded on first use.
 */
#include "rifle/RifleData.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"
#include "content/JsonData.h"

namespace game {

namespace {

using nlohmann::json;

// Fields read with `at` are required, and a missing one throws; only the last four look fields
// fall back to a default.
RifleSpec readRifle(const json& entry) {
  RifleSpec rifle;
  rifle.name = entry.at("name");
  rifle.price = entry.at("price");
  rifle.zoomFov = entry.at("zoomFov").get<std::vector<float>>();
  rifle.fireRate = entry.at("fireRate");
  rifle.kickPower = entry.at("kickPower");
  rifle.clipSize = entry.at("clipSize");
  rifle.cooldown = entry.at("cooldown");
  rifle.boltSeconds = entry.at("boltSeconds");
  rifle.boltTime = entry.at("boltTime");
  rifle.damageScale = entry.at("damageScale");
  rifle.sensitivity = entry.at("sensitivity");
  const json& look = entry.at("look");
  rifle.stockColor = JsonData::color(look.at("stock"));
  rifle.metalColor = JsonData::color(look.at("metal"));
  rifle.barrelLength = look.at("barrel");
  rifle.scopeLength = look.at("scope");
  rifle.stockStyle = look.value("stockStyle", "sporter");
  rifle.finish = look.value("finish", "wood");
  rifle.muzzleBrake = look.value("brake", false);
  rifle.bipod = look.value("bipod", false);
  return rifle;
}

BulletSpec readBullet(const json& entry) {
  BulletSpec bullet;
  bullet.damage = entry.at("damage");
  bullet.muzzleVelocity = entry.at("muzzleVelocity");
  bullet.lifeTime = entry.at("lifeTime");
  bullet.trailColor = JsonData::color(entry.at("trail"));
  return bullet;
}

}  // namespace

const RifleData& RifleData::get() {
  // Loaded on the first call and kept for the rest of the run; if loading throws, the next call
  // tries again.
  static const RifleData data = load(GameData::dataFolder());
  return data;
}

RifleData RifleData::load(const std::string& folder) {
  return fromText(readDataFile(folder, "rifles.json"));
}

RifleData RifleData::fromText(std::string_view text) {
  const json root = parseDataFile("rifles.json", text);
  checkRifles(root);
  RifleData data;
  // A missing key or a wrong type in an entry leaves here as a `DataError` naming the file.
  try {
    for (const json& entry : root.at("rifles")) data.rifles.push_back(readRifle(entry));
    for (const json& entry : root.at("bullets")) data.bullets.push_back(readBullet(entry));
  } catch (const json::exception& error) {
    throw DataError(fmt::format("rifles.json: {}", error.what()));
  }
  return data;
}

const RifleSpec& RifleData::rifle(int index) const {
  // An index outside the list gives the first rifle, so -1 reads as 0; the list must hold at least
  // one.
  if (index < 0 || std::size_t(index) >= rifles.size()) return rifles.front();
  return rifles[std::size_t(index)];
}

int RifleData::damage(int rifleIndex, int bulletIndex) const {
  // An unknown bullet does no damage, while an unknown rifle still counts with the first rifle's
  // scale. Halves round away from zero: 50 at a scale of 1.25 is 62.5 and gives 63.
  if (bulletIndex < 0 || std::size_t(bulletIndex) >= bullets.size()) return 0;
  return int(
      std::lround(float(bullets[std::size_t(bulletIndex)].damage) * rifle(rifleIndex).damageScale));
}

}  // namespace game
