#pragma once

#include "core/component.h"

namespace game {

// Class representing the slow look round of the menus' backdrop camera: it turns about the
// vertical at a walking pace of the eye, in real time, whatever the game's time scale.
class BackdropPan final : public engine::Behaviour {
  ENGINE_COMPONENT(BackdropPan)

  // Degrees per second.
  float speed = 2.0f;

 protected:
  void update() override;
};

}  // namespace game
