/*
 * Runs tweens frame by frame on an engine and checks their timing, easing, completion actions and
 * the ways they can end early. A tween reads its start value when its delay is over, writes
 * through a setter each frame, and on its last frame lands exactly on the end value before running
 * its action. Tweens belong to a target component, which can be used to query or kill them, while
 * the returned handle controls a single one. Expected values follow from counting frames at 60 a
 * second.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "services/tweens.h"
#include "ui/canvas.h"
#include "ui/rect_transform.h"
#include "ui/scroll_rect.h"

namespace engine {
namespace {

// Something with a float to tween.
class Dial : public Component {
  ENGINE_COMPONENT(Dial)
  float value = 0.0f;
};

// Frames run at 60 Hz; a tween made before frame 1 counts from game time 0, so frame k
// sees k/60 s.
class TweenTest : public ::testing::Test {
 protected:
  // `engine` is declared before `tweens`, and members are initialised in that order, so the
  // reference is fetched from an engine that already exists.
  TweenTest() : tweens(Tweens::of(engine)) {
    StaticReset::resetAll();
    dial = engine.createObject("dial")->addComponent<Dial>();
  }
  // The getter and setter look up `dial` through the fixture each time they run, so they must not
  // be called once the dial has been destroyed. The returned handle lets a test chain a delay, an
  // ease or an action.
  Tween tweenDial(float end, double duration) {
    return tweens.to(
        *dial, [this] { return dial->value; }, [this](float v) { dial->value = v; }, end, duration);
  }

  Engine engine;
  Tweens& tweens;
  Dial* dial = nullptr;
  int completions = 0;
};

TEST_F(TweenTest, WaitsItsDelayEasesOutAndCompletesOnce) {
  tweenDial(10.0f, 1.0).setDelay(0.5).onComplete([this] { ++completions; });
  engine.runFrames(10);
  // Changed at frame 10, well before the 0.5 s delay ends at frame 30. Had the start been read at
  // creation, the tween would later run from 0 instead of 2.
  dial->value = 2.0f;  // the start value is read when the delay ends
  engine.runFrames(19);
  EXPECT_EQ(dial->value, 2.0f) << "frame 29: still waiting";
  EXPECT_TRUE(tweens.isTweening(*dial));

  engine.runFrames(31);  // frame 60: half the duration
  // Halfway through, out-quad gives 1 - 0.5 * 0.5 = 0.75, so the value is 2 + 8 * 0.75 = 8.
  EXPECT_NEAR(dial->value, 2.0f + 8.0f * 0.75f, 1e-4f) << "out-quad is three quarters there";
  engine.runFrames(29);  // frame 89
  EXPECT_LT(dial->value, 10.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tweens.isTweening(*dial));

  engine.runFrame();  // frame 90 = 0.5 + 1.0 s
  EXPECT_EQ(dial->value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.isTweening(*dial));
  engine.runFrames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, EasesMapTimeToProgress) {
  const struct {
    Ease ease;
    // The in-out curves join two mirrored halves: in-out-quad gives 2 * 0.25 * 0.25 = 0.125 at a
    // quarter and 1 - 0.125 = 0.875 at three quarters. The last two rows check clamping. Without
    // it, out-quad at 1.7 would fall back to 1 - 0.7 * 0.7 = 0.51, and at -1 it would give -3.
    float t, expected;
  } cases[] = {{Ease::Linear, 0.25f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
               {Ease::InQuad, 0.5f, 0.25f},      {Ease::InOutQuad, 0.25f, 0.125f},
               {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
               {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutCubic, 0.75f, 0.9375f},
               {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutQuad, 1.7f, 1.0f},
               {Ease::OutQuad, -1.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-6f) << int(c.ease) << " at " << c.t;
  }
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                    Ease::OutCubic, Ease::InOutCubic, Ease::InOutSine}) {
    EXPECT_NEAR(applyEase(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(applyEase(ease, 1.0f), 1.0f, 1e-6f);
  }
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndRunsTheActionOnce) {
  for (const bool delayed : {false, true}) {
    completions = 0;
    dial->value = 0.0f;
    tweenDial(5.0f, 2.0).setDelay(delayed ? 1.0 : 0.0).onComplete([this] { ++completions; });
    // Three frames are 0.05 s, so the delayed tween is still waiting out its 1.0 s and the other
    // has barely moved.
    engine.runFrames(3);
    EXPECT_EQ(tweens.kill(*dial, true), 1);
    EXPECT_EQ(dial->value, 5.0f) << (delayed ? "still in its delay" : "moving");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.isTweening(*dial));
    EXPECT_EQ(tweens.kill(*dial, true), 0) << "nothing left to kill";
    // 200 frames are 3.3 s, longer than the delay and duration together (3 s), so a tween that had
    // survived the kill would complete again in this time.
    engine.runFrames(200);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dial->value, 5.0f);
  }
}

TEST_F(TweenTest, KillWithoutCompletionLeavesTheValueAndSkipsTheAction) {
  tweenDial(5.0f, 2.0).onComplete([this] { ++completions; });
  engine.runFrames(30);
  // A quarter of the 2 s has passed, so the value is part of the way to 5 and differs from both
  // ends. That tells a kill that leaves the value alone from one that resets or completes it.
  const float reached = dial->value;
  EXPECT_GT(reached, 0.0f);
  EXPECT_EQ(tweens.kill(*dial), 1);
  engine.runFrames(200);
  EXPECT_EQ(dial->value, reached);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, HandleKillsItsOwnTweenOnly) {
  // The actions add 1, 10 and 100, so the total shows which of them ran. The final 11 means the
  // first and second ran once each, and the one attached to the spent handle did not.
  Tween first = tweenDial(5.0f, 1.0).onComplete([this] { ++completions; });
  Tween second = tweenDial(5.0f, 1.0).onComplete([this] { completions += 10; });
  first.kill(true);
  EXPECT_FALSE(first.isActive());
  EXPECT_TRUE(second.isActive());
  EXPECT_EQ(completions, 1);
  first.setDelay(3.0).onComplete([this] { completions += 100; });  // a spent handle is inert
  engine.runFrames(60);
  EXPECT_EQ(completions, 11);
}

TEST_F(TweenTest, TweenOfADestroyedTargetLapses) {
  tweenDial(5.0f, 0.5).onComplete([this] { ++completions; });
  engine.runFrames(5);
  // Taken for the query before the destruction and not used after it.
  const Dial& doomed = *dial;
  EXPECT_TRUE(tweens.isTweening(doomed));
  engine.destroy(dial->gameObject());
  // 60 frames go well past the 0.5 s duration. The tween has to be dropped without another call to
  // its getter, setter or action, because the dial they work on is gone.
  engine.runFrames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ScaledTimeStretchesItAndRealTimeIgnoresTheScale) {
  Time::setTimeScale(0.5f);
  tweenDial(1.0f, 1.0).onComplete([this] { ++completions; });
  Dial* other = engine.createObject("other")->addComponent<Dial>();
  int realCompletions = 0;
  tweens
      .to(
          *other, [other] { return other->value; }, [other](float v) { other->value = v; }, 1.0f,
          1.0)
      .setRealTime()
      .onComplete([&] { ++realCompletions; });
  // After 60 frames, 1 s of real time has passed but just 0.5 s of scaled time, so the real-time
  // tween is done and the other is halfway through.
  engine.runFrames(60);
  EXPECT_EQ(realCompletions, 1);
  EXPECT_EQ(completions, 0);
  engine.runFrames(60);
  EXPECT_EQ(completions, 1) << "1 s of scaled time at scale 0.5 is 2 s of real time";
}

TEST_F(TweenTest, ZeroDurationMoveThenTweenFromThereInOneFrame) {
  dial->value = 0.7f;
  tweenDial(0.0f, 0.0);
  tweenDial(0.4f, 1.0).setEase(Ease::Linear);
  engine.runFrame();
  // Both tweens run in this frame in the order they were made. The first sets 0, the second reads
  // that as its start and moves 1/60 of the way to 0.4, about 0.0067. Reading the start earlier
  // would have given 0.7 and a value near 0.695.
  EXPECT_NEAR(dial->value, 0.4f / 60.0f, 1e-5f) << "the second starts from where the first put it";
  engine.runFrames(59);
  EXPECT_NEAR(dial->value, 0.4f, 1e-6f);
}

TEST_F(TweenTest, CompletionActionMayStartAndKillTweens) {
  tweenDial(1.0f, 0.1).onComplete([this] {
    ++completions;
    // The finishing tween must no longer count as killable here. Completing it again would call
    // this same action from inside itself.
    tweens.kill(*dial, true);  // nothing else runs: it is already finishing
    tweenDial(3.0f, 0.1).onComplete([this] { completions += 10; });
  });
  // 0.1 s is six frames. The follow-up tween is made during the sixth, so the value still shows
  // the first tween's end.
  engine.runFrames(6);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(dial->value, 1.0f) << "the new tween waits for the next frame";
  engine.runFrames(7);
  EXPECT_EQ(completions, 11);
  EXPECT_EQ(dial->value, 3.0f);
}

TEST_F(TweenTest, ScrollViewPositionTweensToItsEnd) {
  GameObject* canvas = engine.createObject("canvas");
  canvas->addComponent<Canvas>();
  GameObject* view = engine.createObject("list", canvas->transform());
  view->addComponent<RectTransform>()->place({0, 0}, {0, 0}, {400, 100});
  auto* scroll = view->addComponent<ScrollRect>();
  GameObject* content = engine.createObject("content", view->transform());
  // The content is given 1200 against the view's 400. It has to be larger than the view, or there
  // would be nothing to scroll and no position to tween.
  content->addComponent<RectTransform>()->place({0, 0}, {0, 0}, {1200, 100});
  scroll->content = content->getComponent<RectTransform>();

  bool done = false;
  tweens.horizontalNormalizedPosition(*scroll, 0.376f, 1.5).setDelay(1.5).onComplete([&] {
    done = true;
  });
  engine.runFrames(90);
  // Frame 90 is the very end of the 1.5 s delay, so the tween has made no progress yet.
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  engine.runFrames(45);
  // At frame 135, half the duration has passed, and out-quad puts the position at 0.75 * 0.376 =
  // 0.282.
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.2f);
  EXPECT_FALSE(done);
  engine.runFrames(45);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.376f, 1e-5f);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
