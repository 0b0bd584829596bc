#pragma once

#include "rifle/ZoneHitReceiver.h"

namespace game {

// Class representing the lungs zone of an animal. Its job is to answer a bullet that strikes
// the zone's collider: gate `lungShot`, callout `LungsShotScore`, three times the bullet's damage,
// a vital hit.
class Hit_Lungs final : public ZoneHitReceiver {
  ENGINE_COMPONENT(Hit_Lungs)

  Hit_Lungs() : ZoneHitReceiver(3.0f, 2) {}

 protected:
  bool& zoneGate() const override;
  void showScore(GamePlay_GUI_Handler& interface) const override;
};

}  // namespace game
