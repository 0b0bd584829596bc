#include "rifle/TimeManager.h"

#include <algorithm>

#include "core/time.h"

namespace game {

void TimeManager::DoSlowotion(float timeValue, float duration) {
  // Behind a panel the shot's requests are dropped: the panel's scale is the game's.
  if (held_) return;
  slowDownFactor = timeValue;
  slowDownLength = duration;
  if (hurried_ && bulletTime_ && timeValue < 1.0f) return;
  hurried_ = false;
  apply(timeValue);
  bulletTime_ = timeValue < 1.0f;
}

void TimeManager::EndBulletTime() {
  bulletTime_ = false;
  hurried_ = false;
}

void TimeManager::Hurry() {
  // Behind a panel the panel's scale holds.
  if (held_ || !bulletTime_ || hurried_) return;
  hurried_ = true;
  apply(1.0f);
}

void TimeManager::resumeNormalSpeed() {
  bulletTime_ = false;
  hurried_ = false;
  if (!held_) engine::Time::setTimeScale(1.0f);
}

void TimeManager::holdAt(float scale) {
  held_ = true;
  bulletTime_ = false;
  hurried_ = false;
  // The normal step length, as outside bullet time: a step shortened for slow motion would
  // run hundreds of physics steps a frame behind a panel that holds normal speed.
  engine::Time::setTimeScale(scale);
  engine::Time::setFixedDeltaTime(kBaseFixedStep);
}

void TimeManager::releaseHold() {
  held_ = false;
  bulletTime_ = false;
  hurried_ = false;
  slowDownFactor = 1.0f;
  apply(1.0f);
}

void TimeManager::apply(float timeValue) {
  engine::Time::setTimeScale(timeValue);
  engine::Time::setFixedDeltaTime(engine::Time::timeScale() * kBaseFixedStep);
}

void TimeManager::update() {
  // Outside bullet time the scale belongs to whoever set it (briefing, pause, level end);
  // ramping it here would hold normal play at 0.5.
  if (held_ || !bulletTime_ || hurried_ || slowDownLength <= 0.0f) return;
  const float raised =
      engine::Time::timeScale() + engine::Time::unscaledDeltaTime() / slowDownLength;
  engine::Time::setTimeScale(std::clamp(raised, kMinRampScale, kMaxRampScale));
}

}  // namespace game
