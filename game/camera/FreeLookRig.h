#pragma once

#include "camrig/follow_target_rig.h"
#include "core/transform.h"

namespace game {

// Class representing what the two free-look rigs share: their turn and tilt settings, the
// pivot and turn targets they steer toward, and the follow of their target's position. At
// creation it records the pivot's world Euler angles and the starting local rotations of
// the pivot and the rig. Turning is scaled by the zoom: with a first-person view controller
// in the scene, by the look sensitivity the rifle writes into it (lower while the scope is
// up); without one, by the ratio of the camera's field of view to the one it had when the rig
// was created. Either way a drag moves the crosshair across the picture at about the same
// pace at every zoom.
class FreeLookRig : public engine::FollowTargetRig {
 public:
  FreeLookRig() = default;
  FreeLookRig(const FreeLookRig& other) = default;

  float m_MoveSpeed = 1.0f;
  float m_TurnSpeed = 1.5f;
  float m_TurnSmoothing = 0.0f;
  float m_TiltMax = 75.0f;
  float m_TiltMin = 45.0f;
  bool m_LockCursor = false;
  bool m_VerticalAutoReturn = false;
  float m_LookAngle = 0.0f;
  float m_TiltAngle = 0.0f;
  engine::vec3 m_PivotEulers{0.0f};
  engine::quat m_PivotTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::quat m_TransformTargetRot{1.0f, 0.0f, 0.0f, 0.0f};

  // Turn less while the camera is zoomed in (see above).
  bool zoomScaledTurning = true;
  // The unzoomed field of view, in degrees; 0 takes the camera's at creation.
  float wideFieldOfView = 0.0f;

  // How much of a drag turns the view at the current zoom, per axis (x sideways, y up and
  // down): the view controller's sensitivity multipliers, or the field-of-view ratio.
  engine::vec2 turnScale() const;

 protected:
  void onCreate() override;
  void FollowTarget(float deltaTime) override;

  // True while the game is stopped outright (a time scale of 0): the rigs stand still.
  static bool timeFrozen();
  // Keeps the tilt between -m_TiltMin and m_TiltMax.
  void clampTilt();
};

}  // namespace game
