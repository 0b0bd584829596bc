/*
 * Turns the current frame's drag into a yaw for the rig and a tilt for its pivot. Both angles
 * first become target rotations. These are then either approached by slerp or set at once,
 * depending on the smoothing.
 */
#include "camera/FreeLookCam.h"

#include <algorithm>

#include <glm/common.hpp>

#include "core/time.h"
#include "input/input.h"

namespace game {

void FreeLookCam::update() {
  if (timeFrozen()) return;
  const engine::vec2 scale = turnScale();
  const float x = engine::Input::getAxis("Mouse X");
  const float y = engine::Input::getAxis("Mouse Y");

  m_LookAngle += x * m_TurnSpeed * scale.x;
  m_TransformTargetRot = engine::eulerToQuat({0.0f, m_LookAngle, 0.0f});

  if (m_VerticalAutoReturn) {
    // With limits of 45 and 75, y = 0.5 gives -22.5 and y = -0.5 gives 37.5; y = 0 gives 0, which
    // is the spring back.
    m_TiltAngle = y > 0.0f ? glm::mix(0.0f, -m_TiltMin, std::clamp(y, 0.0f, 1.0f))
                           : glm::mix(0.0f, m_TiltMax, std::clamp(-y, 0.0f, 1.0f));
  } else {
    m_TiltAngle -= y * m_TurnSpeed * scale.y;
    clampTilt();
  }
  m_PivotTargetRot = engine::eulerToQuat({m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z});

  // Zero smoothing needs the other branch: t would be 0 here and the view would not move.
  if (m_TurnSmoothing > 0.0f) {
    const float t = m_TurnSmoothing * engine::Time::deltaTime();
    if (m_Pivot) {
      m_Pivot->setLocalRotation(
          engine::slerpRotation(m_Pivot->localRotation(), m_PivotTargetRot, t));
    }
    transform()->setLocalRotation(
        engine::slerpRotation(transform()->localRotation(), m_TransformTargetRot, t));
  } else {
    if (m_Pivot) m_Pivot->setLocalRotation(m_PivotTargetRot);
    transform()->setLocalRotation(m_TransformTargetRot);
  }
}

}  // namespace game
