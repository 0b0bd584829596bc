/*
 * Looks up the target again before each follow step, so FollowTarget already sees a player picked
 * in the same call.
 */
#include "camrig/follow_target_rig.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "core/time.h"

namespace engine {

void FollowTargetRig::onCreate() {
  m_Cam = gameObject()->getComponentInChildren<Camera>(true);
  m_Pivot = m_Cam ? m_Cam->transform()->parent() : nullptr;
}

void FollowTargetRig::manualUpdate() {
  refreshTarget();
  FollowTarget(Time::deltaTime());
}

void FollowTargetRig::fixedUpdate() {
  if (m_UpdateType != UpdateType::FixedUpdate) return;
  refreshTarget();
  FollowTarget(Time::deltaTime());
}

void FollowTargetRig::lateUpdate() {
  if (m_UpdateType != UpdateType::LateUpdate) return;
  refreshTarget();
  FollowTarget(Time::deltaTime());
}

void FollowTargetRig::refreshTarget() {
  if (!m_AutoTargetPlayer) return;
  // When no active object carries the tag, the old target stays, so FollowTarget can be called
  // with an inactive or null m_Target.
  if (m_Target && m_Target->gameObject()->activeInHierarchy()) return;
  GameObject* player = gameObject()->engine().findWithTag(playerTag);
  if (player) m_Target = player->transform();
}

}  // namespace engine
