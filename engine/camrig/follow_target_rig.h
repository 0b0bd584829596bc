#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"
#include "core/transform.h"
#include "render/camera.h"

namespace engine {

// Class representing a camera rig that follows a target: the base of look-around rigs. A
// rig is an object with a pivot below it and a camera below (or on) the pivot; when the rig
// is created it finds the first camera on itself or its descendants (`m_Cam`) and takes that
// camera's parent as the pivot (`m_Pivot`). The rig's own position chases `m_Target` through
// FollowTarget, called in each fixed step, after each frame's per-frame steps, or only when
// asked, as `m_UpdateType` says. While the target is missing or inactive and
// `m_AutoTargetPlayer` is set, the object tagged `playerTag` becomes the target.
class FollowTargetRig : public Behaviour {
 public:
  // When the rig calls FollowTarget.
  enum class UpdateType { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

  FollowTargetRig() = default;
  FollowTargetRig(const FollowTargetRig& other) = default;

  Ref<Transform> m_Target;
  bool m_AutoTargetPlayer = true;
  UpdateType m_UpdateType = UpdateType::FixedUpdate;
  // Found when the rig is created.
  Ref<Camera> m_Cam;
  Ref<Transform> m_Pivot;
  // The tag the automatic target is looked up by.
  std::string playerTag = "Player";

  // Sets the object the rig follows (nullptr: none).
  void setTarget(Transform* target) { m_Target = target; }
  // Follows the target once with this frame's time; for rigs updated on request.
  void manualUpdate();

 protected:
  // Finds the camera and the pivot; rigs that override it call it first.
  void onCreate() override;
  void fixedUpdate() override;
  void lateUpdate() override;

  // Moves the rig toward its target by `deltaTime` seconds' worth of following.
  virtual void FollowTarget(float deltaTime) = 0;

 private:
  // Picks up the player when the target is missing or inactive and auto-targeting is on.
  void refreshTarget();
};

}  // namespace engine
