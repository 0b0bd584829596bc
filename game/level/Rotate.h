#pragma once

#include "core/component.h"
#include "core/transform.h"

namespace game {

// Class representing a prop that turns about the vertical at 100 degrees per second of play
// time, keeping the tilt it started with.
class Rotate final : public engine::Behaviour {
  ENGINE_COMPONENT(Rotate)

  // The Euler angles (degrees) set each frame; taken from the object at start.
  engine::vec3 angle{0.0f};

 protected:
  void onStart() override;
  void update() override;
};

}  // namespace game
