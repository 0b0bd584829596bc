/*
 * Supplies the free-look rigs with starting poses, turn scaling, position following and tilt
 * limits. onCreate records the unzoomed field of view that turnScale later divides by. It also
 * records the pivot angles whose y and z the rigs keep when they tilt it.
 */
#include "camera/FreeLookRig.h"

#include <algorithm>
#include <limits>

#include "core/game_object.h"
#include "core/time.h"
#include "rifle/FPSController.h"

namespace game {

void FreeLookRig::onCreate() {
  FollowTargetRig::onCreate();
  if (m_Pivot) {
    m_PivotEulers = m_Pivot->eulerAngles();
    m_PivotTargetRot = m_Pivot->localRotation();
  }
  m_TransformTargetRot = transform()->localRotation();
  if (wideFieldOfView <= 0.0f && m_Cam) wideFieldOfView = m_Cam->fieldOfView();
}

engine::vec2 FreeLookRig::turnScale() const {
  if (!zoomScaledTurning) return engine::vec2(1.0f);
  if (const FPSController* view = FPSController::instance.get();
      view && view->isActiveAndEnabled()) {
    return {view->sensitivityXMult, view->sensitivityYMult};
  }
  if (!m_Cam || wideFieldOfView <= 0.0f) return engine::vec2(1.0f);
  // Zoomed from 60 to 15 degrees, a drag turns a quarter as far; a view wider than the unzoomed
  // one stays at 1.
  return engine::vec2(std::clamp(m_Cam->fieldOfView() / wideFieldOfView, 0.0f, 1.0f));
}

void FreeLookRig::FollowTarget(float deltaTime) {
  if (!m_Target) return;
  // The clamp makes a long frame land on the target, not past it; at speed 1, a frame of 0.02 s
  // closes 2% of the gap.
  const float t = std::clamp(m_MoveSpeed * deltaTime, 0.0f, 1.0f);
  const engine::vec3 from = transform()->position();
  transform()->setPosition(from + (m_Target->position() - from) * t);
}

bool FreeLookRig::timeFrozen() {
  // No positive float is below denorm_min, so slow motion does not count as frozen.
  return engine::Time::timeScale() < std::numeric_limits<float>::denorm_min();
}

void FreeLookRig::clampTilt() {
  m_TiltAngle = std::clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
}

}  // namespace game
