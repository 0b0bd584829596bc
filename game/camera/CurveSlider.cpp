/*
 * Redraws the zoom gauge from the stored scope value every frame.
 */
#include "camera/CurveSlider.h"

namespace game {

void CurveSlider::ZoomControl(float ScopeValue) {
  // A value of 50 gives 0.25: a quarter of the circle filled, the knob at -90 degrees.
  const float v = ScopeValue / 100.0f * 180.0f / 360.0f;
  if (_Bar) _Bar->setFillAmount(v);
  if (button) button->transform()->setLocalEulerAngles({0.0f, 0.0f, -360.0f * v});
}

void CurveSlider::update() {
  ZoomControl(_ScopeValue);
}

}  // namespace game
