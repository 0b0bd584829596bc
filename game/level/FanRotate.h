#pragma once

#include "core/component.h"

namespace game {

// Class representing a prop that spins at a steady rate about one of its own axes (a fan,
// a wind wheel), turned in physics steps so its speed does not depend on the frame rate.
class FanRotate final : public engine::Behaviour {
  ENGINE_COMPONENT(FanRotate)

  enum class Axis { X = 0, Y = 1, Z = 2 };

  // Degrees turned per physics step.
  float speed = 5.0f;
  Axis RotateAxis = Axis::X;

 protected:
  void fixedUpdate() override;
};

}  // namespace game
