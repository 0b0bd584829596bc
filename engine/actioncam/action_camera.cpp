#include "actioncam/action_camera.h"

#include "actioncam/action_bullet.h"
#include "actioncam/action_preset.h"
#include "core/engine.h"
#include "core/time.h"

namespace engine {

ActionCamera* ActionCamera::find(Engine& engine) {
  return engine.findObjectOfType<ActionCamera>();
}

ActionBullet* ActionCamera::bullet() const {
  return bullet_.get();
}

bool ActionCamera::shotOver(const ActionBullet& bullet) const {
  return !following_ && bullet_.get() == &bullet;
}

bool ActionCamera::begin(ActionPreset& by, ActionBullet& bullet) {
  if (bullet_ == &bullet) {
    if (following_) recordedBy_ = &by;
    return following_;
  }
  recordedBy_ = &by;
  bullet_ = &bullet;
  following_ = true;
  lingering_ = false;
  startedAt_ = Time::realtimeSinceStartup();
  return true;
}

void ActionCamera::followShot(ActionBullet& bullet) {
  recordedBy_ = preset;
  bullet_ = &bullet;
  following_ = true;
  lingering_ = false;
  startedAt_ = Time::realtimeSinceStartup();
}

void ActionCamera::recordDetection(ActionPreset& by, ActionBullet& bullet,
                                   HitReceiver& /*receiver*/, vec3 point) {
  ++detections_;
  lastDetectedPoint_ = point;
  begin(by, bullet);
}

void ActionCamera::recordHit(ActionPreset& by, ActionBullet& bullet, HitReceiver& /*receiver*/,
                             vec3 point) {
  ++hits_;
  lastHitPoint_ = point;
  if (begin(by, bullet)) armLinger();
}

void ActionCamera::recordBulletEnd(ActionPreset& by, ActionBullet& bullet) {
  if (begin(by, bullet)) armLinger();
}

void ActionCamera::armLinger() {
  // The first end wins: a bullet that strikes and then stops lingers once, from the strike.
  if (lingering_) return;
  lingering_ = true;
  lingerUntil_ = Time::realtimeSinceStartup() + lingerTime;
}

void ActionCamera::update() {
  if (!following_) return;
  const double now = Time::realtimeSinceStartup();
  if (lingering_ && now >= lingerUntil_) return finish(true);
  if (now - startedAt_ >= maxShotTime) return finish(true);
  // A bullet gone without a strike or stop to show (its life time ran out): whoever removes
  // a bullet already puts the view back, so the shot just closes.
  if (!bullet_ && !lingering_) finish(false);
}

void ActionCamera::finish(bool notify) {
  following_ = false;
  lingering_ = false;
  Ref<ActionPreset> by = recordedBy_;
  recordedBy_ = nullptr;
  if (notify) {
    if (ActionPreset* ender = by.get()) ender->followEnded();
  }
}

}  // namespace engine
