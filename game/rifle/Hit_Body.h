#pragma once

#include "rifle/ZoneHitReceiver.h"

namespace game {

// Class representing the body zone of an animal. Its job is to answer a bullet that strikes
// the zone's collider: gate `bodyShot`, callout `BodyShotScore`, the bullet's damage, an ordinary
// hit.
class Hit_Body final : public ZoneHitReceiver {
  ENGINE_COMPONENT(Hit_Body)

  Hit_Body() : ZoneHitReceiver(1.0f, 0) {}

 protected:
  bool& zoneGate() const override;
  void showScore(GamePlay_GUI_Handler& interface) const override;
};

}  // namespace game
