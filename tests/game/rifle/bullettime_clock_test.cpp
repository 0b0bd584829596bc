/*
 * Tests the slow-motion clock that sets the engine's time scale and physics step during bullet
 * time. A request starts bullet time, and a ramp then raises the scale frame by frame until a
 * normal-speed request or an explicit end. Hurrying a shot and holding the scale for a panel both
 * override requests, each with its own way back. Time scale and step are static engine state, so
 * the fixture resets the statics around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"

namespace game::testing {
namespace {

// A slow-motion clock alone in a scene, on 0.02 s frames of real time.
class SlowMotionClock : public ::testing::Test {
 protected:
  // The engine is built from the result of fresh(), so the statics are reset before the engine
  // exists. The frame at the end lets the new component start before a test uses it.
  SlowMotionClock() : engine(fresh()) {
    clock = engine.createObject("clock")->addComponent<TimeManager>();
    engine.runFrame();
  }
  // The body runs before the members are destroyed, so the statics are reset while the engine is
  // still alive.
  ~SlowMotionClock() override { engine::StaticReset::resetAll(); }
  static std::unique_ptr<engine::Clock> fresh() {
    engine::StaticReset::resetAll();
    return std::make_unique<engine::FixedClock>(0.02);
  }
  engine::Engine engine;
  TimeManager* clock = nullptr;
};

// A hurried shot runs at normal speed to its end: its later slow-motion requests and the
// ramp are held off, and the next shot is slowed again.
TEST_F(SlowMotionClock, HurryHoldsNormalSpeedUntilBulletTimeEnds) {
  clock->Hurry();
  EXPECT_FALSE(clock->hurried()) << "nothing to hurry outside bullet time";
  clock->DoSlowotion(0.004f, 300.0f);
  clock->Hurry();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), TimeManager::kBaseFixedStep);
  // Dropped because the shot is hurried: the scale stays 1 through the next frames, though bullet
  // time itself goes on.
  clock->DoSlowotion(0.015f, 400.0f);
  engine.runFrames(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the path watcher's request slowed it";
  EXPECT_TRUE(clock->inBulletTime());
  // A request for scale 1 is what ends a shot's bullet time, and it clears the hurry with it.
  clock->DoSlowotion(1.0f, 1.0f);
  EXPECT_FALSE(clock->hurried());
  clock->DoSlowotion(0.004f, 300.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.004f) << "the next shot is slowed again";
  clock->Hurry();
  // The other way for a shot to end; it has to clear the hurry too, or the next request would be
  // ignored.
  clock->EndBulletTime();
  clock->DoSlowotion(0.004f, 300.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.004f);
}

TEST_F(SlowMotionClock, RequestSetsTheScaleAndThePhysicsStepTogether) {
  clock->DoSlowotion(0.015f, 400.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.015f);
  // The step shrinks with the scale, here to 0.0003 s, so physics keeps its number of steps per
  // real second.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.015f * 0.02f);
  EXPECT_FLOAT_EQ(clock->slowDownFactor, 0.015f);
  EXPECT_FLOAT_EQ(clock->slowDownLength, 400.0f);
  EXPECT_TRUE(clock->inBulletTime());
}

TEST_F(SlowMotionClock, RampLiftsATinyScaleToOneHundredthThenClimbsByOnePerLengthOfRealTime) {
  clock->DoSlowotion(0.004f, 300.0f);
  engine.runFrame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  // 150 frames of 0.02 s at 1/300 per second add 0.01, taking the scale from 0.01 to 0.02.
  engine.runFrames(150);  // 3 s of real time
  EXPECT_NEAR(engine::Time::timeScale(), 0.01f + 3.0f / 300.0f, 1e-4f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.004f * 0.02f)
      << "the ramp leaves the physics step alone";
}

TEST_F(SlowMotionClock, RampNeverPassesOneHalf) {
  clock->DoSlowotion(0.15f, 1.0f);
  // Two real seconds at a climb of 1 per second would take 0.15 to 2.15 without the cap.
  engine.runFrames(100);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

// One way for a clock to be outside bullet time, and the scale it must then leave untouched.
struct Outside {
  const char* name;
  void (*setUp)(TimeManager&);
  float scale;
};

TEST_F(SlowMotionClock, OutsideBulletTimeTheClockLeavesTheScaleAlone) {
  const std::vector<Outside> cases = {
      {"never slowed", [](TimeManager&) {}, 0.8f},
      {"normal speed requested after a slow motion",
       [](TimeManager& c) {
         c.DoSlowotion(0.004f, 300.0f);
         c.DoSlowotion(1.0f, 1.0f);
       },
       1.0f},
      {"bullet time ended by the camera reset",
       [](TimeManager& c) {
         c.DoSlowotion(0.004f, 300.0f);
         c.EndBulletTime();
       },
       0.001f},
  };
  for (const Outside& row : cases) {
    SCOPED_TRACE(row.name);
    // Clocks of earlier rows stay in the scene beside the fixture's own, so they too must leave
    // the scale alone.
    TimeManager* own = engine.createObject(row.name)->addComponent<TimeManager>();
    row.setUp(*own);
    // Set after the row's setup, whose requests change the scale themselves. A ramp still running
    // would lift the last row's 0.001 to 0.01.
    engine::Time::setTimeScale(row.scale);
    engine.runFrames(20);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.scale);
    EXPECT_FALSE(own->inBulletTime());
  }
}

TEST_F(SlowMotionClock, APanelHoldsItsScaleAndRequestsMeanwhileAreDroppedNotKept) {
  clock->DoSlowotion(0.004f, 300.0f);
  // The hold ends bullet time and restores the normal physics step, although the scale itself is
  // nearly zero.
  clock->holdAt(0.001f);
  EXPECT_FALSE(clock->inBulletTime());
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), TimeManager::kBaseFixedStep);
  // What a shot in bullet time asks behind the panel: the watcher, the follow's end, the
  // camera reset, and frames of the ramp in between.
  clock->DoSlowotion(0.015f, 400.0f);
  engine.runFrames(10);
  clock->DoSlowotion(1.0f, 1.0f);
  clock->resumeNormalSpeed();
  engine.runFrames(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  EXPECT_FLOAT_EQ(clock->slowDownFactor, 0.004f) << "nothing of the dropped requests was kept";
  EXPECT_TRUE(clock->held());

  // Release goes to normal speed, not back to the slow motion that the hold interrupted.
  clock->releaseHold();
  engine.runFrames(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), TimeManager::kBaseFixedStep);
  EXPECT_FALSE(clock->inBulletTime());
  clock->DoSlowotion(0.015f, 400.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.015f) << "requests count again";
}

TEST_F(SlowMotionClock, HolderPassesItsRequestsToTheClock) {
  engine::GameObject* object = engine.createObject("bulletDetector");
  auto* holder = object->addComponent<bulletDetector>();
  holder->time = clock;
  holder->folowChkSecond = true;
  // The frame lets the holder register itself as the static instance checked next.
  engine.runFrame();
  ASSERT_EQ(bulletDetector::instance.get(), holder);
  holder->slowMotionNow(0.15f, 100.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.15f);
  EXPECT_FLOAT_EQ(clock->slowDownLength, 100.0f);
  holder->TimeReset();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The reset is itself a request, for scale 1 with a length of 0.1.
  EXPECT_FLOAT_EQ(clock->slowDownLength, 0.1f);
  holder->chkFunction();
  EXPECT_TRUE(follow::followChk);
}

}  // namespace
}  // namespace game::testing
