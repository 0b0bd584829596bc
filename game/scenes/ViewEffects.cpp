#include "scenes/ViewEffects.h"

#include "camera/CameraShake.h"
#include "core/transform.h"

namespace game {

namespace {

// A slow breath and a faint tremor of the hands, in metres at the rifle's camera.
constexpr float kBreathRadius = 0.004f;
constexpr float kBreathSpeed = 0.25f;
constexpr float kTremorRadius = 0.0008f;
constexpr float kTremorSpeed = 1.2f;

}  // namespace

void ViewEffects::build(engine::GameObject& eye) {
  engine::Transform* rifleView = eye.transform()->find("GunCamera");
  if (!rifleView) return;
  auto* breath = rifleView->gameObject()->addComponent<CameraShake>();
  breath->bigRadius = kBreathRadius;
  breath->bigSpeed = kBreathSpeed;
  breath->smallRadius = kTremorRadius;
  breath->smallSpeed = kTremorSpeed;
}

}  // namespace game
