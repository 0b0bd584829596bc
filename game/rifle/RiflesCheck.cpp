/*
 * Holds the parsed rifles.json to fixed rules, first the rifles with their nested look, then the
 * bullet templates. It stores and returns nothing, so the ranges written here are the whole result
 * of the pass. For both lists the same count is given as lower and upper bound, which leaves no
 * room for a missing or an extra entry.
 */
#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "rifle/RifleData.h"

namespace game {

void checkRifles(const nlohmann::json& rifles) {
  const DataEntry file(rifles, "rifles.json");
  for (const DataEntry& rifle :
       file.list("rifles", RifleData::kRifleCount, RifleData::kRifleCount,
                 [](std::size_t i) { return fmt::format("rifle {}", i); })) {
    rifle.text("name", 40);
    // The upper bound is the largest 32-bit signed value, as RifleSpec keeps the price in an int.
    rifle.whole("price", 0, 2147483647LL);
    rifle.numbers("zoomFov", 1, 16, 0.5, 170.0);
    rifle.number("fireRate", 0.0, 60.0);
    rifle.number("kickPower", 0.0, 90.0);
    rifle.whole("clipSize", 1, 100);
    rifle.number("cooldown", 0.0, 60.0);
    // Read before boltTime because its value is that field's upper bound: a 1.0 s clip admits
    // 0.35, a 0.3 s clip does not.
    const double bolt = rifle.number("boltSeconds", 0.01, 60.0);
    rifle.number("boltTime", 0.0, bolt);
    rifle.number("damageScale", 0.0, 100.0);
    rifle.number("sensitivity", 0.01, 20.0);
    const DataEntry look = rifle.object("look");
    look.color("stock");
    look.color("metal");
    look.number("barrel", 0.05, 3.0);
    look.number("scope", 0.05, 2.0);
    look.choice("stockStyle", {"sporter", "thumbhole", "chassis", "skeleton"}, "sporter");
    look.choice("finish", {"wood", "synthetic", "camo", "steel"}, "wood");
    look.flag("brake");
    look.flag("bipod");
  }
  for (const DataEntry& bullet :
       file.list("bullets", RifleData::kBulletCount, RifleData::kBulletCount,
                 [](std::size_t i) { return fmt::format("bullet {}", i); })) {
    bullet.whole("damage", 0, 100000);
    bullet.number("muzzleVelocity", 1.0, 2000.0);
    bullet.number("lifeTime", 0.01, 60.0);
    bullet.color("trail");
  }
}

}  // namespace game
