#include "hud/Timer.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "state/Global_Scripts.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { Timer::timemanager = nullptr; }};

// Near-frozen rather than 0, so that the briefing can raise it before its first frame.
constexpr float kFrozenTimeScale = 0.0000001f;
constexpr float kRedBelowSeconds = 10.0f;

}  // namespace

void Timer::onCreate() {
  time = timeLimit;
  timemanager = this;
  engine::Time::setTimeScale(kFrozenTimeScale);
}

void Timer::showTime(float left) {
  // The whole seconds left, rounded up, so the clock reads 0:00 only once the time is up;
  // seconds always have two digits: 129.5 s reads 2:10, 65 s reads 1:05, 180 s reads 3:00.
  const std::int64_t whole = left > 0.0f ? std::int64_t(std::ceil(left)) : 0;
  // The read-out changes once a second: while it still shows this second, nothing is written.
  if (whole == shownWhole_ && (!timerText || timerText->text() == minutes + ":" + seconds)) {
    return;
  }
  shownWhole_ = whole;
  minutes = fmt::format("{}", whole / 60);
  seconds = fmt::format("{:02}", whole % 60);
  if (timerText) timerText->setText(minutes + ":" + seconds);
}

void Timer::update() {
  if (Global_Scripts::timeOver || !Global_Scripts::GameStarted) return;

  showTime(time);
  time -= engine::Time::deltaTime();
  if (time < kRedBelowSeconds && timerText) timerText->color = {1.0f, 0.0f, 0.0f, 1.0f};

  if (time <= 0.0f && !Global_Scripts::timeOver) {
    Global_Scripts::timeOver = true;
    showTime(0.0f);
    if (Timeup) Timeup->setActive(true);
    AttemptRecord::failed(FailReason::TimeUp);
    if (GamePlay_GUI_Handler::instance) GamePlay_GUI_Handler::instance->Level_Failed();
  }
}

}  // namespace game
