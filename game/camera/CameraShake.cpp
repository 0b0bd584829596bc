#include "camera/CameraShake.h"

#include "core/time.h"
#include "core/transform.h"

namespace game {

void CameraShake::onStart() {
  myTransform = gameObject();
  initPos = transform()->position();
  noise_.emplace(Walks{engine::NoiseSource(bigSpeed), engine::NoiseSource(bigSpeed),
                       engine::NoiseSource(smallSpeed), engine::NoiseSource(smallSpeed)});
}

void CameraShake::update() {
  if (!noise_ || !myTransform) return;
  const float dt = engine::Time::deltaTime();
  // Each walk is read once per frame, in a fixed order, so runs with one seed repeat.
  const float bigX = noise_->bigX.read(dt);
  const float bigY = noise_->bigY.read(dt);
  const float smallX = noise_->smallX.read(dt);
  const float smallY = noise_->smallY.read(dt);
  myTransform->transform()->setPosition(
      initPos + engine::vec3(bigX * bigRadius + smallX * smallRadius,
                             bigY * bigRadius + smallY * smallRadius, 0.0f));
}

}  // namespace game
