#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "ui/image.h"

namespace game {

// Class representing the curved zoom gauge: it shows a scope value from 0 to 100 as an arc
// that fills up to half a circle and a knob turned along with it (0: empty arc, knob
// upright; 100: half the arc, knob turned by -180 degrees). Whatever drives the scope writes
// `_ScopeValue`; the gauge redraws from it every frame.
class CurveSlider final : public engine::Behaviour {
  ENGINE_COMPONENT(CurveSlider)

  engine::Ref<engine::Image> _Bar;
  engine::Ref<engine::GameObject> button;
  float _ScopeValue = 0.0f;

  // Shows a scope value (0 to 100) on the arc and the knob.
  void ZoomControl(float ScopeValue);

 protected:
  void update() override;
};

}  // namespace game
