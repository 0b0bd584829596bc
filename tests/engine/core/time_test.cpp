/*
 * Checks game time against clocks with a known step: how many fixed steps fit into a run of
 * frames, how scale and cap shape frame times, and when waits and delayed calls end. With the
 * default clock a frame takes 1/60 s of wall time, and game time grows by that times the scale.
 * The tests create the Engine first and change the Time settings afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::Recorder;

// expectedSteps is the game time divided by the step, rounded down. Seven frames at scale 0.5 give
// 7/120 s, or 0.05833 s; divided by 0.00008 that is 729.2, so 729 steps.
struct FixedStepCase {
  double step;
  float scale;
  int frames;
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, AccumulatorRunsScaledTimeInStepsOfTheStepLength) {
  const FixedStepCase c = GetParam();
  Engine engine;
  auto* recorder = engine.createObject("r")->addComponent<Recorder>();
  engine.runFrame();  // the recorder starts; fixed steps reach started behaviours only
  Time::setFixedDeltaTime(float(c.step));
  Time::setTimeScale(c.scale);
  // The first frame added 1/60 s, less than one default step of 0.02 s. Left in place, it would
  // turn the single-frame case from 208 steps into 416.
  engine.time().accumulator = 0.0;
  recorder->fixedSteps = 0;
  recorder->fixedDeltas.clear();
  engine.runFrames(c.frames);
  EXPECT_EQ(recorder->fixedSteps, c.expectedSteps);
  for (float delta : recorder->fixedDeltas) {
    EXPECT_FLOAT_EQ(delta, float(c.step)) << "frame time inside a fixed step is the step";
  }
}

// 60 Hz frames (1/60 s of wall time each).
INSTANTIATE_TEST_SUITE_P(
    StepLengthsAndScales, FixedSteps,
    ::testing::Values(FixedStepCase{0.02, 1.0f, 60, 50},        // 1 s in 0.02 s steps
                      FixedStepCase{0.02, 0.5f, 60, 25},        // 0.5 s of game time
                      FixedStepCase{0.02, 0.004f, 600, 2},      // 10 s real, 0.04 s game
                      FixedStepCase{0.00008, 1.0f, 1, 208},     // 1/60 s holds 208.3 steps
                      FixedStepCase{0.00008, 0.5f, 7, 729},     // 0.0583 s of game time
                      FixedStepCase{0.00008, 0.004f, 3, 2},     // 0.0002 s of game time
                      FixedStepCase{1.0 / 60.0, 1.0f, 3, 3}));  // one step per frame

TEST(Time, FrameTimesFollowTheScaleAndTheCap) {
  auto clock = std::make_unique<FixedClock>(1.0);  // a one-second hitch
  // The clock is moved into the engine, so this pointer is the only way left to change its step
  // and is valid only while the engine lives.
  FixedClock* raw = clock.get();
  Engine engine(std::move(clock));
  Time::setTimeScale(0.5f);
  engine.runFrame();
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), float(1.0 / 3.0)) << "wall time capped at 1/3 s";
  // The cap is applied before the scale: 1/3 s times 0.5 is 1/6 s. The other order would leave 1/3
  // s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), float(1.0 / 6.0));
  raw->setStep(0.1);
  engine.runFrame();
  EXPECT_NEAR(Time::time(), 1.0 / 6.0 + 0.05, 1e-9);
  // Real time ignores the scale but takes the capped 1/3 s, not the full second of the hitch.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0 / 3.0 + 0.1, 1e-9);
  EXPECT_EQ(Time::frameCount(), 2u);
}

TEST(Time, NonPositiveStepLengthIsRefused) {
  Engine engine;
  // A step of zero would never use up the accumulated time, so the setter keeps the old value.
  Time::setFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  // Unlike the step length, a negative scale is not ignored but becomes 0, which halts game time.
  Time::setTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// A behaviour whose sequence journals when each wait ends, in real and game seconds.
class Waiter : public Behaviour {
  ENGINE_COMPONENT(Waiter)
  std::vector<double> resumedAtReal;
  bool realWait = false;
  double seconds = 1.0;

 protected:
  // The wait is chosen when the behaviour starts, so realWait and seconds can still be set between
  // addComponent and the first frame.
  void onStart() override { startSequence(run()); }
  Sequence run() {
    co_await (realWait ? waitRealSeconds(seconds) : waitSeconds(seconds));
    // Both kinds of wait are stamped in real time, so their lengths can be compared directly.
    resumedAtReal.push_back(Time::realtimeSinceStartup());
  }
};

TEST(Sequences, ScaledWaitsFollowTheScaleAndRealWaitsIgnoreIt) {
  Engine engine;
  Time::setTimeScale(0.5f);
  auto* scaled = engine.createObject("scaled")->addComponent<Waiter>();
  auto* real = engine.createObject("real")->addComponent<Waiter>();
  real->realWait = true;
  // 200 frames are 3.33 s of real time, enough for the longer wait, which ends at about 2.02 s.
  engine.runFrames(200);
  ASSERT_EQ(scaled->resumedAtReal.size(), 1u);
  ASSERT_EQ(real->resumedAtReal.size(), 1u);
  // Started in frame 1 (t = 1/60 s real); a 1 s scaled wait at 0.5 takes 2 s of real time.
  EXPECT_NEAR(scaled->resumedAtReal[0], 1.0 / 60.0 + 2.0, 1.5 / 60.0);
  EXPECT_NEAR(real->resumedAtReal[0], 1.0 / 60.0 + 1.0, 1.5 / 60.0);
}

TEST(Sequences, DelayedCallsAndSequencesLapseWithTheirComponent) {
  Engine engine;
  int calls = 0;
  GameObject* object = engine.createObject("owner");
  auto* waiter = object->addComponent<Waiter>();
  waiter->invoke("count", 0.5, [&calls] { ++calls; });
  engine.runFrame();  // the sequence starts and waits 1 s
  EXPECT_TRUE(waiter->isInvoking("count"));
  engine.destroy(object);
  // Two seconds pass both the 0.5 s call and the 1 s wait, so a count of zero means that the call
  // was dropped and is not merely still to come.
  engine.runFrames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.scheduler().runningSequences(), 0u);
  EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST(Sequences, CancelInvokeByNameLeavesOthers) {
  Engine engine;
  std::vector<std::string> ran;
  auto* owner = engine.createObject("o")->addComponent<Waiter>();
  owner->invoke("a", 0.1, [&] { ran.push_back("a"); });
  owner->invoke("b", 0.1, [&] { ran.push_back("b"); });
  owner->cancelInvoke("a");
  EXPECT_FALSE(owner->isInvoking("a"));
  engine.runFrames(10);
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
}

TEST(Sequences, CallsDueInTheSameFrameRunInDueOrder) {
  Engine engine;
  std::vector<int> ran;
  auto* owner = engine.createObject("o")->addComponent<Waiter>();
  // Both delays are shorter than a frame of 0.0167 s, so both calls fall due together, and the one
  // queued second has to run first.
  owner->invoke("late", 0.01, [&] { ran.push_back(2); });
  owner->invoke("early", 0.005, [&] { ran.push_back(1); });
  engine.runFrame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
