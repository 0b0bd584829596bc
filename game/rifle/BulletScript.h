#pragma once

#include "core/component.h"

namespace game {

// Class representing the life time of a bullet object. Its job is to remove its object a set
// time after the object's first frame, whether or not the bullet ever flew.
class BulletScript final : public engine::Behaviour {
  ENGINE_COMPONENT(BulletScript)

  // Seconds of scaled time from the first frame until the object goes.
  float expiryTime = 3.0f;

 protected:
  void onStart() override;
};

}  // namespace game
