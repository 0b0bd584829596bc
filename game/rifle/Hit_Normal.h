#pragma once

#include "actioncam/hit_receiver.h"

namespace game {

// Class representing a struck thing that only sounds and marks: no gate, no callout, no
// damage. Its job is to play a hit sound at the hit point and leave the base hit mark.
class Hit_Normal final : public engine::HitReceiver {
  ENGINE_COMPONENT(Hit_Normal)

  // Plays a hit sound at the hit point, then leaves the mark.
  void OnHit(const engine::RaycastHit& hit, engine::ActionBullet& bullet) override;
};

}  // namespace game
