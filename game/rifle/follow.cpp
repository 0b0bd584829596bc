#include "rifle/follow.h"

#include "actioncam/action_bullet.h"
#include "actioncam/action_camera.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "core/statics.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"

namespace game {

namespace {
const engine::StaticReset reset{[] { follow::followChk = false; }};
}  // namespace

void follow::Shoot(engine::GameObject& bullet) {
  ActionPreset::Shoot(bullet);
}

void follow::FirstDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                           engine::vec3 point) {
  if (!shotOver(bullet)) followChk = true;
  ActionPreset::FirstDetected(bullet, receiver, point);
}

void follow::TargetDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                            engine::vec3 point) {
  if (!shotOver(bullet)) followChk = true;
  ActionPreset::TargetDetected(bullet, receiver, point);
}

void follow::TargetHited(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                         engine::vec3 point) {
  ActionPreset::TargetHited(bullet, receiver, point);
}

void follow::followEnded() {
  // Without this the bullet resting at its hit point would keep the game near-frozen for
  // its last seconds: the watcher stops asking for slow motion and time runs again.
  followChk = false;
  if (bulletDetector* holder = bulletDetector::instance.get()) {
    if (TimeManager* clock = holder->time.get()) clock->DoSlowotion(1.0f, 1.0f);
  }
}

bool follow::shotOver(const engine::ActionBullet& bullet) const {
  const engine::ActionCamera* director = camera();
  return director && director->shotOver(bullet);
}

bool follow::readyToRecord() const {
  return ActionPreset::readyToRecord() && bulletDetector::instance;
}

}  // namespace game
