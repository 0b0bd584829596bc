#include "rifle/TimeManager.h"

#include <algorithm>

#include "core/time.h"

namespace game {

void TimeManager::DoSlowotion(float timeValue, float duration) {
  slowDownFactor = timeValue;
  slowDownLength = duration;
  if (hurried_ && bulletTime_ && timeValue < 1.0f) return;
  hurried_ = false;
  engine::Time::setTimeScale(timeValue);
  engine::Time::setFixedDeltaTime(engine::Time::timeScale() * kBaseFixedStep);
  bulletTime_ = timeValue < 1.0f;
}

void TimeManager::EndBulletTime() {
  bulletTime_ = false;
  hurried_ = false;
}

void TimeManager::Hurry() {
  if (!bulletTime_ || hurried_) return;
  hurried_ = true;
  engine::Time::setTimeScale(1.0f);
  engine::Time::setFixedDeltaTime(kBaseFixedStep);
}

void TimeManager::update() {
  // Outside bullet time the scale belongs to whoever set it (briefing, pause, level end);
  // ramping it here would hold normal play at 0.5.
  if (!bulletTime_ || hurried_ || slowDownLength <= 0.0f) return;
  const float raised =
      engine::Time::timeScale() + engine::Time::unscaledDeltaTime() / slowDownLength;
  engine::Time::setTimeScale(std::clamp(raised, kMinRampScale, kMaxRampScale));
}

}  // namespace game
