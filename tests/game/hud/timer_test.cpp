/*
 * Steps a level countdown frame by frame in a small engine scene and checks the time left, the
 * text and colour shown, and how running out ends the level. The fixture builds the timer, its
 * read-out, notice and interface; tests that run the clock call play() first, then set a time and
 * step frames. Results come from the timer's fields, the shared timeOver flag and the analytics
 * events. Those statics are reset around each test so that none carries over.
 */
#include "hud/Timer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "state/Global_Scripts.h"

namespace game {
namespace {

using engine::vec4;

constexpr vec4 kNormal{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A timer with its read-out and time-up notice, and the interface it fails the level
// through, with analytics on so each failure can be counted ("GP_Fail_<n>").
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StaticReset::resetAll();
    VantrelAdsManager::AnalyticsReady = true;
    engine::Analytics::of(engine);
    engine::Analytics::setCollectionEnabled(true);
    // The timer's creation step runs when this scope closes at the end of SetUp, so the read-out
    // and notice assigned below are in place by then.
    engine::Engine::BuildScope build(engine);
    timer = engine.createObject("timer")->addComponent<Timer>();
    timer->timerText = engine.createObject("read-out")->addComponent<engine::Text>();
    timer->Timeup = engine.createObject("time up");
    timer->Timeup->setActive(false);
    engine.createObject("GameController")->addComponent<GamePlay_GUI_Handler>();
  }
  void TearDown() override { engine::StaticReset::resetAll(); }

  // The level is being played, at normal speed, past the interface's first frame (which
  // sets the briefing's time scale).
  void play() {
    engine.runFrame();
    Global_Scripts::GameStarted = true;
    Global_Scripts::timeOver = false;
    // Has to follow the frame above, or the briefing's scale would replace it.
    engine::Time::setTimeScale(1.0f);
  }
  int failures() const {
    const auto& events = engine::Analytics::events();
    return int(std::count_if(events.begin(), events.end(),
                             [](const std::string& e) { return e.starts_with("GP_Fail_"); }));
  }
  std::string readOut() const { return timer->timerText->text(); }

  engine::Engine engine;
  Timer* timer = nullptr;
};

TEST_F(TimerTest, CreationRegistersTheTimerAndNearlyFreezesTime) {
  EXPECT_EQ(Timer::timemanager.get(), timer);
  EXPECT_FLOAT_EQ(timer->time, 300.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0000001f);
}

TEST_F(TimerTest, TimeSetByTheSceneBeforeCreationIsReplacedByTheDefault) {
  engine::StaticReset::resetAll();
  Timer* other;
  {
    engine::Engine::BuildScope build(engine);
    other = engine.createObject("other timer")->addComponent<Timer>();
    // Written while the scope is still open, so the creation step at its close overwrites 42 with
    // 300.
    other->time = 42.0f;
  }
  EXPECT_FLOAT_EQ(other->time, 300.0f);
  EXPECT_EQ(Timer::timemanager.get(), other);
}

TEST_F(TimerTest, ReadOutIsMinutesAndTwoDigitSecondsOfTheWholeSecondsLeftRoundedUp) {
  struct Case {
    float time;
    const char* text;
  };
  // The time is rounded up before it is split into minutes: 125.5 becomes 126, or 2:06, and 119.5
  // becomes 120, which carries over to 2:00.
  const std::vector<Case> cases = {
      {300.0f, "5:00"}, {65.0f, "1:05"},    {59.7f, "1:00"},  {59.4f, "1:00"},   {0.5f, "0:01"},
      {0.02f, "0:01"},  {125.5f, "2:06"},   {10.0f, "0:10"},  {600.0f, "10:00"}, {119.5f, "2:00"},
      {61.49f, "1:02"}, {3599.0f, "59:59"}, {128.5f, "2:09"}, {60.0f, "1:00"},
  };
  play();
  for (const Case& c : cases) {
    timer->time = c.time;
    engine.runFrame();
    EXPECT_EQ(readOut(), c.text) << c.time;
    EXPECT_EQ(timer->minutes + ":" + timer->seconds, c.text);
    // The read-out shows the time before this frame's step.
    EXPECT_NEAR(timer->time, c.time - 1.0f / 60.0f, 1e-4f);
  }
}

TEST_F(TimerTest, CountsDownOnScaledTimeOnlyWhileTheLevelIsPlayed) {
  struct Case {
    bool started;
    bool over;
    float scale;
    float after;  // time left after one second of real time from 100 s
  };
  play();
  for (const Case& c : {Case{true, false, 1.0f, 99.0f}, Case{true, false, 0.5f, 99.5f},
                        Case{true, false, 0.001f, 99.999f}, Case{false, false, 1.0f, 100.0f},
                        Case{true, true, 1.0f, 100.0f}, Case{false, true, 1.0f, 100.0f}}) {
    timer->time = 100.0f;
    // A marker that a counting frame overwrites, so a stopped clock is told apart from one that
    // barely moved, as at a scale of 0.001.
    timer->timerText->setText("unchanged");
    Global_Scripts::GameStarted = c.started;
    Global_Scripts::timeOver = c.over;
    engine::Time::setTimeScale(c.scale);
    // Sixty frames of 1/60 s make one real second, so a scale of 0.5 takes 0.5 s off the 100.
    engine.runFrames(60);
    const std::string label =
        std::to_string(c.started) + std::to_string(c.over) + " at " + std::to_string(c.scale);
    EXPECT_NEAR(timer->time, c.after, 1e-3f) << label;
    EXPECT_EQ(readOut() == "unchanged", c.after == 100.0f) << label;
  }
}

TEST_F(TimerTest, ReadOutTurnsRedOnceTheTimeEndsAFrameBelowTenSeconds) {
  play();
  timer->timerText->color = kNormal;
  // At exactly 10 s it keeps its colour: no time passes at a scale of 0.
  timer->time = 10.0f;
  engine::Time::setTimeScale(0.0f);
  engine.runFrame();
  EXPECT_EQ(timer->timerText->color, kNormal);

  timer->time = 10.02f;
  engine::Time::setTimeScale(1.0f);
  engine.runFrame();
  EXPECT_EQ(timer->timerText->color, kNormal) << "ended at 10.003 s";
  engine.runFrame();
  EXPECT_EQ(timer->timerText->color, kRed) << "ended at 9.987 s";
  // The text uses the time before the step, 10.003 rounded up to 11, while the colour uses the
  // time after it, 9.987.
  EXPECT_EQ(readOut(), "0:11") << "10.003 s were left";

  // It never turns back, even if the time goes up again.
  timer->time = 100.0f;
  engine.runFrame();
  EXPECT_EQ(timer->timerText->color, kRed);
}

TEST_F(TimerTest, TimeUpFailsTheLevelOnceInTheFrameItRunsOut) {
  play();
  // Less than one step of about 0.0167 s, so a single frame takes the time below zero. Rounding
  // 0.01 up would show 0:01, so running out has to write 0:00 itself.
  timer->time = 0.01f;
  engine.runFrame();
  EXPECT_EQ(readOut(), "0:00") << "the clock reads zero once the time is up";
  EXPECT_LE(timer->time, 0.0f);
  EXPECT_TRUE(Global_Scripts::timeOver);
  EXPECT_TRUE(timer->Timeup->activeSelf());
  EXPECT_EQ(failures(), 1);

  const float left = timer->time;
  // With the started flag forced on, timeOver alone must keep the clock and the failure from
  // running again.
  Global_Scripts::GameStarted = true;
  engine.runFrames(30);
  EXPECT_FLOAT_EQ(timer->time, left);
  EXPECT_EQ(readOut(), "0:00");
  EXPECT_EQ(failures(), 1);
}

TEST_F(TimerTest, WonLevelStopsTheCountdownForGoodWithTimeLeft) {
  play();
  timer->time = 30.0f;
  engine.runFrames(6);
  const std::string shown = readOut();
  // Stands for the win: the flag is raised from outside with 29.9 s left, six frames after 30.
  Global_Scripts::timeOver = true;
  engine.runFrames(120);
  EXPECT_NEAR(timer->time, 29.9f, 1e-3f);
  EXPECT_EQ(readOut(), shown);
  EXPECT_FALSE(timer->Timeup->activeSelf());
  EXPECT_EQ(failures(), 0);
}

TEST_F(TimerTest, TimeRunningOutWithoutAnInterfaceOrNoticeOnlyEndsTheClock) {
  engine::StaticReset::resetAll();
  VantrelAdsManager::AnalyticsReady = true;
  Timer* bare = engine.createObject("bare timer")->addComponent<Timer>();
  play();
  // Assigned after creation, which would replace it with 300. This timer has no read-out or
  // notice, so the frame must end the clock without them.
  bare->time = 0.01f;
  engine.runFrame();
  EXPECT_TRUE(Global_Scripts::timeOver);
  EXPECT_EQ(failures(), 0);
}

}  // namespace
}  // namespace game
