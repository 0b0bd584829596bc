#pragma once

#include "core/component.h"

namespace game {

// Class representing a camera that keeps the width of what it frames: on a narrow view (a
// 4:3 or portrait screen) it widens its field of view so that a subject framed for the
// reference screen's view stays whole across, and never narrows it below the view it
// was built with.
class WidthFit final : public engine::Behaviour {
  ENGINE_COMPONENT(WidthFit)

  // The horizontal field of view kept, degrees.
  float horizontalDegrees = 58.0f;
  // The vertical field of view at least, degrees.
  float leastVerticalDegrees = 38.0f;

  // The vertical field of view that keeps `horizontal` across a view of this aspect
  // (width over height), at least `least`.
  static float verticalFor(float horizontal, float least, float aspect);

 protected:
  void lateUpdate() override;
};

}  // namespace game
