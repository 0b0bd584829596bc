/*
 * Passes the moments a bullet reports on to the scene's action camera, both kinds of detection as
 * the same record. Until initialize has found a camera, and again once that camera is gone, the
 * hooks do nothing.
 */
#include "actioncam/action_preset.h"

#include "actioncam/action_camera.h"

namespace engine {

void ActionPreset::Shoot(GameObject& /*bullet*/) {}

void ActionPreset::FirstDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point) {
  if (readyToRecord()) camera_->recordDetection(*this, bullet, receiver, point);
}

void ActionPreset::TargetDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point) {
  if (readyToRecord()) camera_->recordDetection(*this, bullet, receiver, point);
}

void ActionPreset::TargetHited(ActionBullet& bullet, HitReceiver& receiver, vec3 point) {
  if (readyToRecord()) camera_->recordHit(*this, bullet, receiver, point);
}

void ActionPreset::OnBulletDestroy(ActionBullet& bullet) {
  if (readyToRecord()) camera_->recordBulletEnd(*this, bullet);
}

void ActionPreset::initialize() {
  camera_ = ActionCamera::find(gameObject()->engine());
  // The last preset initialized wins: after A and then B, new bullets take B.
  if (ActionCamera* found = camera_.get()) found->preset = this;
  initialized_ = true;
}

ActionCamera* ActionPreset::camera() const {
  return camera_.get();
}

// Both are tested because initialize sets its flag even when it finds no camera.
bool ActionPreset::readyToRecord() const {
  return initialized_ && camera_;
}

}  // namespace engine
