/*
 * Turns the rifle object by the sideways drag and manages the pointer lock. Yaw gathers in
 * m_LookAngle and goes to ObjtoRotate, while the tilt is only limited and put on the pivot. The
 * pointer state is set at creation, renewed on a release and given up on disable.
 */
#include "camera/FreeLookCamFor_Gun.h"

#include "core/time.h"
#include "input/input.h"

namespace game {

void FreeLookCamFor_Gun::onCreate() {
  engine::Input::setPointerLocked(m_LockCursor);
  engine::Input::setCursorVisible(!m_LockCursor);
  FreeLookRig::onCreate();
}

void FreeLookCamFor_Gun::update() {
  if (!timeFrozen()) {
    const float x = engine::Input::getAxis("Mouse X");
    m_LookAngle += x * m_TurnSpeed * turnScale().x;
    m_TransformTargetRot = engine::eulerToQuat({0.0f, m_LookAngle, 0.0f});
    // No vertical drag is read here, so this only bounds a tilt set elsewhere.
    if (!m_VerticalAutoReturn) clampTilt();
    m_PivotTargetRot = engine::eulerToQuat({m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z});

    engine::Transform* turned = ObjtoRotate ? ObjtoRotate->transform() : nullptr;
    if (m_TurnSmoothing > 0.0f) {
      const float t = m_TurnSmoothing * engine::Time::deltaTime();
      if (m_Pivot) {
        m_Pivot->setLocalRotation(
            engine::slerpRotation(m_Pivot->localRotation(), m_PivotTargetRot, t));
      }
      // From the rig's own rotation, which it never changes: what the rifle turns to eases in
      // from the rig's pose, as the scene sets it up.
      if (turned) {
        turned->setLocalRotation(
            engine::slerpRotation(transform()->localRotation(), m_TransformTargetRot, t));
      }
    } else {
      if (m_Pivot) m_Pivot->setLocalRotation(m_PivotTargetRot);
      if (turned) turned->setLocalRotation(m_TransformTargetRot);
    }
  }
  // This stands outside the frozen check, so a release locks the pointer again even at time scale
  // 0.
  if (m_LockCursor && engine::Input::pointerReleasedThisFrame()) {
    engine::Input::setPointerLocked(true);
    engine::Input::setCursorVisible(false);
  }
}

void FreeLookCamFor_Gun::onDisable() {
  // Done whatever m_LockCursor says, so the pointer is free once the rig is off.
  engine::Input::setPointerLocked(false);
  engine::Input::setCursorVisible(true);
}

}  // namespace game
