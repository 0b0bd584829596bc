#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "rifle/TimeManager.h"

namespace game {

// Class representing the player's way to hurry a followed shot: a tap anywhere on the screen,
// or Space, while the bullet camera rides a bullet plays the rest of the flight at normal
// speed. The camera keeps riding, so the impact and its callout still show; only the slow
// motion is dropped. A player who has watched many kills need not sit through each again.
class BulletTimeHurry final : public engine::Behaviour {
  ENGINE_COMPONENT(BulletTimeHurry)

  // The scene's slow-motion clock.
  engine::Ref<TimeManager> clock;

 protected:
  void update() override;

 private:
  bool armed_ = false;
};

}  // namespace game
