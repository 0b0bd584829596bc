#include "rifle/RifleData.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/JsonData.h"

namespace game {

namespace {

using nlohmann::json;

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

void check(const RifleData& data, const std::string& path) {
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(fmt::format("the rifle data file {} does not fit: {}", path, what));
  };
  if (data.rifles.size() != RifleData::kRifleCount) {
    fail(fmt::format("{} rifles instead of {}", data.rifles.size(), RifleData::kRifleCount));
  }
  if (data.bullets.size() != RifleData::kBulletCount) {
    fail(fmt::format("{} bullets instead of {}", data.bullets.size(), RifleData::kBulletCount));
  }
  for (std::size_t i = 0; i < data.rifles.size(); ++i) {
    const RifleSpec& rifle = data.rifles[i];
    if (rifle.zoomFov.empty()) fail(fmt::format("rifle {} has no zoom steps", i));
    for (float fov : rifle.zoomFov) {
      if (!(fov > 0.0f && fov < 179.0f)) fail(fmt::format("rifle {} has a zoom of {}", i, fov));
    }
    if (rifle.clipSize < 1) fail(fmt::format("rifle {} has an empty magazine", i));
    if (!(rifle.boltSeconds > 0.0f)) fail(fmt::format("rifle {} has no bolt time", i));
  }
  for (std::size_t i = 0; i < data.bullets.size(); ++i) {
    if (!(data.bullets[i].muzzleVelocity > 0.0f)) fail(fmt::format("bullet {} does not fly", i));
  }
}

}  // namespace

const RifleData& RifleData::get() {
  static const RifleData data = load(GameData::dataFolder());
  return data;
}

RifleData RifleData::load(const std::string& folder) {
  const std::string path = folder + "/rifles.json";
  const json root = JsonData::readFile(path);
  RifleData data;
  try {
    for (const json& entry : root.at("rifles")) data.rifles.push_back(readRifle(entry));
    for (const json& entry : root.at("bullets")) data.bullets.push_back(readBullet(entry));
  } catch (const json::exception& error) {
    throw std::runtime_error(
        fmt::format("the rifle data file {} is damaged: {}", path, error.what()));
  }
  check(data, path);
  return data;
}

const RifleSpec& RifleData::rifle(int index) const {
  if (index < 0 || std::size_t(index) >= rifles.size()) return rifles.front();
  return rifles[std::size_t(index)];
}

int RifleData::damage(int rifleIndex, int bulletIndex) const {
  if (bulletIndex < 0 || std::size_t(bulletIndex) >= bullets.size()) return 0;
  return int(
      std::lround(float(bullets[std::size_t(bulletIndex)].damage) * rifle(rifleIndex).damageScale));
}

}  // namespace game
