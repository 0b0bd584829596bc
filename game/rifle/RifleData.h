#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// One rifle of the shop: its price, scope steps, action and look.
struct RifleSpec {
  std::string name;
  int price = 0;               // coins; 0 for the starting rifle
  std::vector<float> zoomFov;  // field of view in degrees per zoom step
  float fireRate = 0.2f;       // seconds between two shots at least
  float kickPower = 10.0f;     // recoil kick, degrees
  int clipSize = 5;            // magazine size
  float cooldown = 0.8f;       // seconds after a shot before the bolt moves
  float boltSeconds = 1.0f;    // length of the bolt clip
  float boltTime = 0.35f;      // point of the bolt clip where the case flies
  float damageScale = 1.0f;    // multiplies the damage of the bullet templates
  float sensitivity = 1.0f;    // look sensitivity without the scope
  glm::vec3 stockColor{0.4f, 0.27f, 0.14f};
  glm::vec3 metalColor{0.2f};
  float barrelLength = 0.6f;  // metres
  float scopeLength = 0.28f;  // metres
  // The stock's shape: "sporter" (a classic hunting stock), "thumbhole", "chassis" (a
  // tactical frame with a vertical grip) or "skeleton" (a light frame with an open butt).
  std::string stockStyle = "sporter";
  // What the stock is made of: "wood", "synthetic", "camo" or "steel".
  std::string finish = "wood";
  bool muzzleBrake = false;  // the heavy calibres tame their kick with a brake
  bool bipod = false;
};

// One of the eight bullet templates a level picks from.
struct BulletSpec {
  int damage = 10;                // damage of a strike before the rifle's scale
  float muzzleVelocity = 300.0f;  // metres per second
  float lifeTime = 3.0f;          // seconds of game time before the bullet is removed
  glm::vec3 trailColor{1.0f, 0.85f, 0.55f};
};

// Class representing the rifle data of data/rifles.json: the ten rifles (0 to 5 sold in
// the shop, 6 to 9 kept for saves that hold them) and the eight bullet templates. Its job
// is to load them once, check that they are usable and hand them out.
class RifleData {
 public:
  static constexpr int kRifleCount = 10;
  static constexpr int kBulletCount = 8;

  // The data of this run, loaded on first use from the game's data folder; throws with a
  // clear message when the file is missing, damaged or incomplete.
  static const RifleData& get();
  // Loads and checks rifles.json in `folder`; throws a DataError naming the entry and the
  // problem.
  static RifleData load(const std::string& folder);
  // The same from the file's text.
  static RifleData fromText(std::string_view text);

  std::vector<RifleSpec> rifles;
  std::vector<BulletSpec> bullets;

  // Rifle `index`, or rifle 0 for an index outside the list.
  const RifleSpec& rifle(int index) const;
  // The damage rifle `rifleIndex` deals with bullet template `bulletIndex`.
  int damage(int rifleIndex, int bulletIndex) const;
};

}  // namespace game
