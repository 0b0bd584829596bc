#pragma once

#include <cstdint>
#include <string_view>

#include "actioncam/hit_receiver.h"
#include "core/ref.h"
#include "wildlife/DamageManager.h"

namespace game {

class GamePlay_GUI_Handler;

// Class representing the common part of an animal's body-zone receivers. Its job is to let
// each zone answer a bullet at most once per bullet cycle: it closes the zone's gate, shows
// the zone's score callout, hands the animal's damage record a multiple of the bullet's damage
// with the zone's death index, plays a hit sound and leaves the hit mark. Each zone names its
// gate and its callout; the rifle's camera reset opens the gates again.
class ZoneHitReceiver : public engine::HitReceiver {
 public:
  // Zone code handed to the damage record: 2 for a vital zone, 0 otherwise.
  std::int32_t Suffix = 0;
  // Multiplier of the bullet's damage.
  float DamageMult = 1.0f;
  // The animal's damage record; filled from RootObject before the first frame when empty.
  engine::Ref<DamageManager> damageManage;

  // Adds the receiver of the zone tagged `zone` ("Head", "Brain", "Heart", "Lungs", "Body")
  // to `object`; nullptr for any other tag.
  static ZoneHitReceiver* addTo(engine::GameObject& object, std::string_view zone);

  // Answers a strike once while the zone's gate is open.
  void OnHit(const engine::RaycastHit& hit, engine::ActionBullet& bullet) override;

 protected:
  ZoneHitReceiver(float damageMult, std::int32_t suffix);
  ZoneHitReceiver(const ZoneHitReceiver& other) = default;

  // The interface's process-wide gate of this zone.
  virtual bool& zoneGate() const = 0;
  // Shows this zone's score callout.
  virtual void showScore(GamePlay_GUI_Handler& interface) const = 0;

  void onStart() override;
};

}  // namespace game
