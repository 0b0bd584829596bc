#include "rifle/FPSController.h"

#include <algorithm>
#include <cmath>

#include "anim/animator.h"
#include "core/statics.h"
#include "core/time.h"
#include "input/input.h"
#include "physics/character_controller.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "ui/image.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;

const engine::StaticReset reset{[] { FPSController::instance = nullptr; }};

// Moves `value` toward 0 by the share an exponential settle at `rate` per second leaves;
// a hundredth of a degree is nothing to see.
float settle(float value, float rate, float seconds) {
  const float left = value * std::exp(-rate * seconds);
  return std::abs(left) < 0.01f ? 0.0f : left;
}

}  // namespace

void FPSController::onCreate() {
  instance = this;
}

void FPSController::HideGun(bool visible) {
  engine::Camera* view = GunView.get();
  if (!view) return;
  if (auto* animator = view->getComponent<engine::Animator>()) animator->setBool("zoom", !visible);
  if (visible) {
    view->setEnabled(true);
    return;
  }
  // The rifle asks every frame while the scope is up; one pending switch is enough.
  if (view->enabled() && !isInvoking("gunViewZoom")) {
    invoke("gunViewZoom", 0.3, [this] { gunViewZoom(); });
  }
}

void FPSController::gunViewZoom() {
  if (engine::Camera* view = GunView.get()) view->setEnabled(false);
  Gun* rifle = Gun::instance.get();
  if (!rifle || !rifle->crossHairOwnUse) return;
  rifle->crossHairOwnUse->gameObject()->setActive(rifle->Zooming);
}

engine::vec2 FPSController::lookInput() const {
  return {engine::Input::getAxis("Mouse X") * sensitivityXMult,
          engine::Input::getAxis("Mouse Y") * sensitivityYMult};
}

void FPSController::update() {
  trackMover();
  const engine::vec2 drag = lookInput();
  // The weapon trails the view a little: a few degrees at most, whatever the drag.
  rotationDif = {std::clamp(-drag.y, -5.0f, 5.0f), std::clamp(drag.x, -5.0f, 5.0f)};
  const float ease = std::clamp(engine::Time::unscaledDeltaTime() * 8.0f, 0.0f, 1.0f);
  direction.x += (std::clamp(drag.x, -1.0f, 1.0f) - direction.x) * ease;
  direction.y += (std::clamp(drag.y, -1.0f, 1.0f) - direction.y) * ease;
}

void FPSController::lateUpdate() {
  applyViewOffset();
}

void FPSController::trackMover() {
  engine::CharacterController* mover = motor.get();
  if (!mover) {
    velocity_ = engine::vec3(0.0f);
    moverTracked_ = false;
    return;
  }
  const engine::vec3 now = mover->transform()->position();
  const float step = engine::Time::deltaTime();
  velocity_ = moverTracked_ && step > 0.0f ? (now - lastMoverPosition_) / step : engine::vec3(0.0f);
  lastMoverPosition_ = now;
  moverTracked_ = true;
}

void FPSController::applyViewOffset() {
  // View effects run on real time, so a kick settles at the same pace in slow motion.
  const float seconds = engine::Time::unscaledDeltaTime();
  stunY = settle(stunY, kSettleRate, seconds);
  localCameraRotationOffset.x = settle(localCameraRotationOffset.x, kSettleRate, seconds);
  localCameraRotationOffset.y = settle(localCameraRotationOffset.y, kSettleRate, seconds);
  localCameraRotationOffset.z = settle(localCameraRotationOffset.z, kSettleRate, seconds);
  breathHold_ += (breathHolderValtarget - breathHold_) * std::clamp(seconds * 4.0f, 0.0f, 1.0f);

  engine::vec3 sway{0.0f};
  if (Noise && NoisePeriod > 0.0f) {
    swayClock_ += seconds;
    const float amplitude = NoiseAmount / (1.0f + std::max(0.0f, breathHold_));
    const float phase = kTwoPi * float(swayClock_ / double(NoisePeriod));
    sway = {amplitude * std::sin(phase), amplitude * 0.6f * std::sin(2.0f * phase + 0.7f), 0.0f};
  }
  appliedEuler_ = engine::vec3(-stunY, 0.0f, 0.0f) + sway + localCameraRotationOffset;

  engine::Transform* view = CameraView.get();
  if (!view) return;
  // The free-look rig writes the view's rotation itself most frames; when it has not, the
  // offset of the last frame is still on the view and comes off first.
  engine::quat base = view->localRotation();
  if (offsetApplied_ && base == leftRotation_) base = base * glm::inverse(applied_);
  applied_ = engine::eulerToQuat(appliedEuler_);
  view->setLocalRotation(base * applied_);
  leftRotation_ = view->localRotation();
  offsetApplied_ = true;
}

}  // namespace game
