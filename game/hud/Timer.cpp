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

void Timer::update() {
  if (Global_Scripts::timeOver || !Global_Scripts::GameStarted) return;

  // Whole minutes, then the remaining seconds rounded half away from zero, neither padded:
  // 65 s reads 1:5 and 59.7 s reads 0:60.
  minutes = fmt::format("{}", std::int64_t(time) / 60);
  seconds = fmt::format("{}", std::int64_t(std::round(std::fmod(time, 60.0f))));
  if (timerText) timerText->setText(minutes + ":" + seconds);

  time -= engine::Time::deltaTime();
  if (time < kRedBelowSeconds && timerText) timerText->color = {1.0f, 0.0f, 0.0f, 1.0f};

  if (time <= 0.0f && !Global_Scripts::timeOver) {
    Global_Scripts::timeOver = true;
    if (Timeup) Timeup->setActive(true);
    AttemptRecord::failed(FailReason::TimeUp);
    if (GamePlay_GUI_Handler::instance) GamePlay_GUI_Handler::instance->Level_Failed();
  }
}

}  // namespace game
