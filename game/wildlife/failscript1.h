#pragma once

#include "core/component.h"

namespace game {

// Class representing a border nobody may cross, on a trigger volume: an animal (tag
// "Enemy") or the player (tag "Player") entering it fails the level while the level is
// being played.
class failscript1 final : public engine::Behaviour {
  ENGINE_COMPONENT(failscript1)

 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
