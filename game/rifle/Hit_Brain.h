#pragma once

#include "rifle/ZoneHitReceiver.h"

namespace game {

// Class representing the brain zone of an animal. Its job is to answer a bullet that strikes
// the zone's collider: gate `brainShot`, callout `BrainShotScore`, three times the bullet's damage,
// a vital hit.
class Hit_Brain final : public ZoneHitReceiver {
  ENGINE_COMPONENT(Hit_Brain)

  Hit_Brain() : ZoneHitReceiver(3.0f, 2) {}

 protected:
  bool& zoneGate() const override;
  void showScore(GamePlay_GUI_Handler& interface) const override;
};

}  // namespace game
