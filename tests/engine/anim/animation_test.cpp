/*
 * Drives an Animation component on a small model through whole engine frames and checks the pose,
 * clock, weight and playing flag that each call leaves behind. The clips are mostly straight
 * slides, so an expected position is the elapsed share of the clip times the distance, and 60
 * frames make one second. A test sets up its clips, starts them with a play, cross-fade, queue or
 * one-shot call, and then runs frames, because clocks and poses move only as the engine steps.
 * Parameterized suites cover wrap modes, playback pace and automatic start.
 */
#include "anim/animation.h"

#include <gtest/gtest.h>

#include "anim/animation_system.h"
#include "anim_fixture.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ModelTest;
using testing::slideClip;

// A model whose arm "Walk"s along x (1 s loop) and "Run"s up y (2 s loop, 0 to 2 m).
class AnimationTest : public ModelTest {
 protected:
  // The base fixture has already built the model when this body runs, so the component can be
  // added at once. The clips move "arm", which sits below "body", so parts are found by name
  // deeper than the model's direct children. Both clips loop by slideClip's default.
  AnimationTest() {
    animation = model->addComponent<Animation>();
    animation->addClip(slideClip("Walk", "arm", vec3(0), vec3(1, 0, 0), 1.0f));
    animation->addClip(slideClip("Run", "arm", vec3(0), vec3(0, 2, 0), 2.0f));
  }
  Animation* animation = nullptr;
};

TEST_F(AnimationTest, CrossFadeTradesWeightOverItsDurationThenStopsTheOldClip) {
  animation->play("Walk");
  // Half a second in, Walk stands at 0.5, which lets the later checks tell a clip that keeps going
  // from one that was restarted.
  engine.runFrames(30);
  ASSERT_NEAR(animation->state("Walk")->normalizedTime(), 0.5f, 1e-5);
  animation->crossFade("Run", 0.5f);

  // The frame counts add up to 6, 15 and 24 of the 30 frames that a 0.5 s fade lasts, which gives
  // Run the weights 6/30 = 0.2, 15/30 = 0.5 and 24/30 = 0.8. Walk holds the rest, so the two
  // weights sum to 1 throughout.
  struct Step {
    int frames;  // since the cross-fade began
    float runWeight;
  } steps[] = {{6, 0.2f}, {9, 0.5f}, {9, 0.8f}};
  int elapsed = 0;
  for (const Step& step : steps) {
    engine.runFrames(step.frames);
    elapsed += step.frames;
    const AnimationState* walk = animation->state("Walk");
    const AnimationState* run = animation->state("Run");
    EXPECT_NEAR(run->weight(), step.runWeight, 1e-4) << elapsed << " frames";
    EXPECT_NEAR(walk->weight(), 1.0f - step.runWeight, 1e-4) << elapsed << " frames";
    // Run is 2 s long, so its normalized time grows half as fast as Walk's: after 15 frames Run is
    // at 0.125 and Walk at 0.75.
    EXPECT_NEAR(run->normalizedTime(), elapsed / 60.0f / 2.0f, 1e-4) << "Run starts at 0";
    EXPECT_NEAR(walk->normalizedTime(), 0.5f + elapsed / 60.0f, 1e-4) << "Walk keeps going";
    EXPECT_TRUE(animation->isPlaying("Walk"));
  }
  engine.runFrames(6);  // 0.5 s after the cross-fade began
  EXPECT_FALSE(animation->isPlaying("Walk"));
  EXPECT_EQ(animation->state("Walk")->weight(), 0.0f);
  EXPECT_EQ(animation->state("Walk")->time(), 0.0) << "a stopped clip is rewound";
  EXPECT_TRUE(animation->isPlaying("Run"));
  EXPECT_FLOAT_EQ(animation->state("Run")->weight(), 1.0f);
  EXPECT_FALSE(animation->state("Run")->fading());
}

TEST_F(AnimationTest, HalfWayThroughACrossFadeThePartTakesTheMeanOfBothPoses) {
  animation->play("Walk");
  engine.runFrames(30);
  animation->crossFade("Run", 0.5f);
  engine.runFrames(15);
  // Walk at 0.75 s gives x 0.75; Run at 0.25 s gives y 0.25; half of each.
  const vec3 p = arm->localPosition();
  // Each clip is zero on the other's axis, so the weights show directly: 0.5 * 0.75 = 0.375 along
  // x and 0.5 * 0.25 = 0.125 along y.
  EXPECT_NEAR(p.x, 0.375f, 1e-4);
  EXPECT_NEAR(p.y, 0.125f, 1e-4);
}

// Writes down the arm's place in the step after the animation step, as it is drawn.
class DrawnArm final : public Behaviour {
  ENGINE_COMPONENT(DrawnArm)
  Ref<Transform> arm;
  vec3 drawn{0.0f};

 protected:
  // Reads the arm while a one-shot still lies over it; reading after runFrame gives the pose
  // without it. The reference is used unchecked, so the arm must be assigned before the first
  // frame.
  void lateUpdate() override { drawn = arm->localPosition(); }
};

TEST_F(AnimationTest, OneShotPlaysOverTheOthersForThePictureOnlyAndThenEnds) {
  // "Jerk" pushes the arm out along z, 0 to 6 m over half a second.
  animation->addClip(slideClip("Jerk", "arm", vec3(0), vec3(0, 0, 6), 0.5f, WrapMode::Once));
  auto* probe = engine.createObject("probe")->addComponent<DrawnArm>();
  probe->arm = arm;
  animation->play("Walk");
  engine.runFrames(6);
  // The 0.1 s fade applies at both ends of the 0.5 s clip, so Jerk has full weight from 0.1 s to
  // 0.4 s.
  ASSERT_TRUE(animation->playOneShot("Jerk", 0.1f));
  animation->crossFade("Run", 0.2f);  // the others' plays leave the one-shot alone
  // A failed request must not displace the running one-shot, which is why Jerk is still expected
  // below.
  EXPECT_FALSE(animation->playOneShot("Nope"));

  engine.runFrames(15);  // 0.25 s in: full weight, z 3
  EXPECT_EQ(animation->oneShot(), "Jerk");
  EXPECT_NEAR(probe->drawn.z, 3.0f, 1e-3f);
  // Run is at 0.25 s here and would put y at 0.25 by itself, so a drawn y of 0 shows that the
  // one-shot replaces the pose and is not added to it.
  EXPECT_NEAR(probe->drawn.y, 0.0f, 1e-4f) << "at full weight it overrides the part";
  EXPECT_EQ(arm->localPosition().z, 0.0f) << "between frames the arm has the loops' pose";
  EXPECT_EQ(AnimationSystem::of(engine).heldCount(), 0u);

  // With 0.05 s of the clip left out of a 0.1 s fade the weight is one half, and Run contributes
  // no z, so 5.4 * 0.5 = 2.7 is drawn.
  engine.runFrames(12);  // 0.45 s in: half faded out, z 5.4 at half weight
  EXPECT_NEAR(probe->drawn.z, 2.7f, 1e-3f);
  engine.runFrames(6);  // past the end
  EXPECT_EQ(animation->oneShot(), "");
  EXPECT_EQ(probe->drawn.z, 0.0f);
  EXPECT_TRUE(animation->isPlaying("Run"));
  EXPECT_NEAR(probe->drawn.y, arm->localPosition().y, 1e-6f) << "the others have it back";
  // Run has gone on under the one-shot for 33 frames, or 0.55 s, so y is about 0.55; a clip held
  // back meanwhile would fall short of 0.4.
  EXPECT_GT(probe->drawn.y, 0.4f);
}

TEST_F(AnimationTest, FadingInFromNothingStartsAtTheRestPose) {
  // The arm is moved after the component and its clips were added, so the rest pose blended from
  // has to be this one and not the pose at construction. Half of z 4 and half of Walk's z 0 give
  // 2.
  arm->setLocalPosition(vec3(0, 0, 4));
  animation->crossFade("Walk", 1.0f);
  engine.runFrames(30);  // weight 0.5, Walk at x 0.5
  const vec3 p = arm->localPosition();
  EXPECT_NEAR(p.x, 0.25f, 1e-4);
  EXPECT_NEAR(p.z, 2.0f, 1e-4) << "the other half comes from the rest pose";
}

// Game code may ask for the same clip every frame. Neither the clock nor the fade may start over:
// 60 frames must bring Run to 1.0 s, and the 0.3 s fade must be complete, where a restarted fade
// would hold the weight near zero.
TEST_F(AnimationTest, CrossFadeToTheClipAlreadyPlayingDoesNotRestartIt) {
  for (int frame = 0; frame < 60; ++frame) {
    animation->crossFade("Run", 0.3f);
    engine.runFrame();
  }
  EXPECT_NEAR(animation->state("Run")->time(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(animation->state("Run")->weight(), 1.0f);
}

TEST_F(AnimationTest, PlayKeepsAPlayingClipGoingAndStopRewindsIt) {
  animation->play("Walk");
  engine.runFrames(12);
  animation->play("Walk");
  engine.runFrames(12);
  // The second play call leaves the clock alone, so 12 + 12 frames give 24/60 = 0.4; a restart
  // would give 0.2.
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), 0.4f, 1e-5);
  animation->stop("Walk");
  EXPECT_FALSE(animation->isPlaying("Walk"));
  animation->play("Walk");
  engine.runFrames(6);
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), 0.1f, 1e-5);
}

// No frame runs in this test, so play and stop must change the playing flags within the call
// itself.
TEST_F(AnimationTest, PlayStopsTheOthersAtOnceUnlessAskedToKeepThem) {
  animation->play("Walk");
  animation->play("Run");
  EXPECT_FALSE(animation->isPlaying("Walk"));
  animation->play("Walk", PlayMode::KeepOthers);
  EXPECT_TRUE(animation->isPlaying("Walk"));
  EXPECT_TRUE(animation->isPlaying("Run"));
}

TEST_F(AnimationTest, QueuedClipPlaysOnceTheCurrentOneHasEnded) {
  animation->addClip(slideClip("Shoot", "arm", vec3(0), vec3(0, 0, 1), 0.5f, WrapMode::Once));
  animation->play("Shoot");
  animation->playQueued("Walk");
  EXPECT_FALSE(animation->isPlaying("Walk")) << "waits while Shoot plays";
  // Shoot lasts 30 frames, so frame 29 is the last on which it still plays and Walk still waits.
  engine.runFrames(29);
  EXPECT_TRUE(animation->isPlaying("Shoot"));
  EXPECT_FALSE(animation->isPlaying("Walk"));
  engine.runFrame();  // Shoot reaches its end (0.5 s)
  EXPECT_FALSE(animation->isPlaying("Shoot"));
  EXPECT_TRUE(animation->isPlaying("Walk"));
  // Walk takes over in the frame in which Shoot ends, yet that frame still shows Shoot's end pose;
  // without this the last stretch of a clip would be skipped.
  EXPECT_NEAR(arm->localPosition().z, 1.0f, 1e-5) << "Shoot's last pose was shown";
  EXPECT_TRUE(animation->queue().empty());
  engine.runFrames(6);
  // Walk's clock starts from zero at the handover, so six more frames give 6/60 = 0.1.
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), 0.1f, 1e-5);
}

TEST_F(AnimationTest, QueuedClipWithNothingPlayingStartsAtOnce) {
  EXPECT_TRUE(animation->playQueued("Walk"));
  EXPECT_TRUE(animation->isPlaying("Walk"));
  EXPECT_TRUE(animation->queue().empty());
}

// Stop without a name ends every clip and also drops those waiting, as Run would otherwise start
// once Walk was gone.
TEST_F(AnimationTest, StopEmptiesTheQueue) {
  animation->play("Walk");
  animation->playQueued("Run");
  animation->stop();
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_TRUE(animation->queue().empty());
}

// The position and the reported time are kept apart because they differ: the clock of a repeating
// or clamped clip counts on past 1, while the pose stays within the slide.
struct WrapCase {
  WrapMode mode;
  int frames;
  bool playing;
  float x;               // the arm's position along the 1 s slide from 0 to 1
  float normalizedTime;  // as the state reports it afterwards
};

class WrapModes : public ModelTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, DecideWhereTheClipIsAndWhetherItStillPlays) {
  const WrapCase c = GetParam();
  auto* animation = model->addComponent<Animation>();
  animation->addClip(slideClip("Slide", "arm", vec3(0), vec3(1, 0, 0), 1.0f, c.mode));
  animation->play("Slide");
  engine.runFrames(c.frames);
  EXPECT_EQ(animation->isPlaying("Slide"), c.playing);
  EXPECT_NEAR(arm->localPosition().x, c.x, 1e-4);
  EXPECT_NEAR(animation->state("Slide")->normalizedTime(), c.normalizedTime, 1e-4);
}

// Traced through the 1 s slide: Loop at 1.5 s is half way through its second pass. PingPong at
// 1.25 s has come back to 1 - 0.25 = 0.75, and at 2.5 s it is going forward again at 0.5.
// ClampForever stays at the end and still counts as playing. Once leaves the arm at the end
// although its own clock is back at 0.
INSTANTIATE_TEST_SUITE_P(
    At60Hz, WrapModes,
    ::testing::Values(WrapCase{WrapMode::Once, 30, true, 0.5f, 0.5f},
                      WrapCase{WrapMode::Once, 60, false, 1.0f, 0.0f},  // ended and rewound
                      WrapCase{WrapMode::Loop, 90, true, 0.5f, 1.5f},
                      WrapCase{WrapMode::PingPong, 75, true, 0.75f, 1.25f},  // coming back
                      WrapCase{WrapMode::PingPong, 150, true, 0.5f, 2.5f},
                      WrapCase{WrapMode::ClampForever, 90, true, 1.0f, 1.5f}));

// Walk is 1 s long, so the expected value is frames / 60 * speed * timeScale; the slow-motion case
// gives 1 * 0.5 * 0.004 = 0.002.
struct PaceCase {
  float speed;
  float timeScale;
  int frames;
  float normalizedTime;
};

class PlaybackPace : public AnimationTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PlaybackPace, FollowsTheStateSpeedAndTheTimeScale) {
  const PaceCase c = GetParam();
  Time::setTimeScale(c.timeScale);
  // The speed belongs to the clip's state and is set before play, which must keep it. At speed 0
  // the clip stays at its start.
  animation->state("Walk")->setSpeed(c.speed);
  animation->play("Walk");
  engine.runFrames(c.frames);
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), c.normalizedTime, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndScales, PlaybackPace,
                         ::testing::Values(PaceCase{1.0f, 1.0f, 30, 0.5f},
                                           PaceCase{2.0f, 1.0f, 15, 0.5f},
                                           PaceCase{1.0f, 0.5f, 30, 0.25f},
                                           PaceCase{0.5f, 0.004f, 60, 0.002f},
                                           PaceCase{0.0f, 1.0f, 30, 0.0f}));

TEST_F(AnimationTest, UnknownClipNamesAreReportedOnceAndChangeNothing) {
  // The capture has to exist before the first failing call to collect its line.
  LogCapture log;
  animation->play("Walk");
  EXPECT_FALSE(animation->play("Gallop"));
  EXPECT_FALSE(animation->crossFade("Gallop", 0.3f));
  EXPECT_FALSE(animation->playQueued("Gallop"));
  EXPECT_EQ(animation->state("Gallop"), nullptr);
  EXPECT_FALSE(animation->isPlaying("Gallop"));
  animation->stop("Gallop");
  EXPECT_TRUE(animation->isPlaying("Walk")) << "a failed call leaves the playing clip alone";
  // Several different methods were given the same unknown name, so the single line shows that
  // reports are remembered by name and not by call.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Gallop"), std::string::npos);
  animation->play("Trot");
  EXPECT_EQ(log.lines.size(), 2u) << "each new name gets its own line";
}

// Adding clips does not make any of them the default, so a bare play has nothing to start until
// setDefaultClip is called.
TEST_F(AnimationTest, PlayWithoutADefaultClipIsReportedOnce) {
  LogCapture log;
  EXPECT_FALSE(animation->play());
  EXPECT_FALSE(animation->play());
  EXPECT_EQ(log.lines.size(), 1u);
  animation->setDefaultClip("Run");
  EXPECT_TRUE(animation->play());
  EXPECT_TRUE(animation->isPlaying("Run"));
}

struct AutoplayCase {
  bool playAutomatically;
  bool playing;
};

class Autoplay : public ModelTest, public ::testing::WithParamInterface<AutoplayCase> {};

TEST_P(Autoplay, EnablingPlaysTheDefaultClipWhenAsked) {
  const AutoplayCase c = GetParam();
  Animation* animation = nullptr;
  {
    // The clip, the default and the flag are all set after addComponent but inside the scope, and
    // the result is read once the scope has closed. No frame is run, so playback must have begun
    // by then.
    Engine::BuildScope scope(engine);
    GameObject* deer = engine.createObject("deer");
    engine.createObject("arm", deer->transform());
    animation = deer->addComponent<Animation>();
    animation->addClip(slideClip("Idle", "arm", vec3(0), vec3(1, 0, 0)));
    animation->setDefaultClip("Idle");
    animation->setPlayAutomatically(c.playAutomatically);
  }
  EXPECT_EQ(animation->isPlaying("Idle"), c.playing);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, Autoplay,
                         ::testing::Values(AutoplayCase{true, true}, AutoplayCase{false, false}));

// The speed and flags are changed from their fixture state before copying, to show that the copy
// takes the template's settings. The copy must also bind to its own arm: Walk at 0.5 s moves that
// one to x 0.5 while the template's stays at 0.
TEST_F(AnimationTest, CopiesOfATemplateKeepTheClipsAndAnimateTheirOwnParts) {
  model->setActive(false);
  animation->state("Run")->setSpeed(1.5f);
  animation->setAnimateOffScreen(true);
  animation->setPlayAutomatically(false);
  GameObject* copy = engine.instantiate(*model);
  auto* copied = copy->getComponent<Animation>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasClip("Walk"));
  EXPECT_FLOAT_EQ(copied->state("Run")->speed(), 1.5f);
  EXPECT_TRUE(copied->animateOffScreen());
  EXPECT_FALSE(copied->isPlaying());
  copied->play("Walk");
  engine.runFrames(30);
  EXPECT_NEAR(copy->transform()->find("arm")->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(arm->localPosition().x, 0.0f) << "the template's own arm stays put";
}

TEST_F(AnimationTest, AClipNamingPartsTheModelLacksIsReportedAndAnimatesTheRest) {
  LogCapture log;
  auto clip = std::make_shared<AnimationClip>("Wag", 1.0f, WrapMode::Loop);
  // The empty braces leave the curve's other channels without keys, so only the position is
  // animated.
  clip->addCurve({"tail", {{0.0f, vec3(0)}, {1.0f, vec3(1)}}, {}, {}});
  clip->addCurve({"arm", {{0.0f, vec3(0)}, {1.0f, vec3(0, 0, 1)}}, {}, {}});
  animation->addClip(clip);
  animation->play("Wag");
  engine.runFrames(30);
  EXPECT_NEAR(arm->localPosition().z, 0.5f, 1e-4);
  // Thirty frames have run, so one line means that the missing part is not reported again on every
  // frame.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("tail"), std::string::npos);
}

TEST_F(AnimationTest, RotationAndScaleChannelsPoseTheirPart) {
  auto clip = std::make_shared<AnimationClip>("Turn", 1.0f, WrapMode::Loop);
  PartCurve curve;
  curve.part = "body";
  curve.rotation = {{0.0f, eulerToQuat(vec3(0))}, {1.0f, eulerToQuat(vec3(0, 90, 0))}};
  curve.scale = {{0.0f, vec3(1)}, {1.0f, vec3(3)}};
  clip->addCurve(curve);
  animation->addClip(clip);
  // The clip has no position keys, so this offset must survive; writing a default for an empty
  // channel would pull the body to the origin.
  body->setLocalPosition(vec3(7, 0, 0));
  animation->play("Turn");
  engine.runFrames(30);
  EXPECT_NEAR(body->localEulerAngles().y, 45.0f, 1e-2);
  EXPECT_NEAR(body->localScale().x, 2.0f, 1e-4);
  EXPECT_EQ(body->localPosition(), vec3(7, 0, 0)) << "an empty channel is left alone";
}

TEST_F(AnimationTest, ADisabledPlayerHoldsItsClipsWhereTheyAre) {
  animation->play("Walk");
  engine.runFrames(6);
  animation->setEnabled(false);
  engine.runFrames(30);
  // The 30 disabled frames add nothing, and disabling does not rewind the clip. Had they counted,
  // the time would be 0.6 here.
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), 0.1f, 1e-5);
  animation->setEnabled(true);
  engine.runFrames(6);
  EXPECT_NEAR(animation->state("Walk")->normalizedTime(), 0.2f, 1e-5);
}

// Walk still has a curve for the arm when the arm is destroyed, so the following frames must pass
// over that part without ending the clip. The fixture's raw arm pointer is not read again after
// this.
TEST_F(AnimationTest, APartDestroyedMidPlayIsSkipped) {
  animation->play("Walk");
  engine.runFrame();
  engine.destroy(arm->gameObject());
  engine.runFrames(3);
  EXPECT_TRUE(animation->isPlaying("Walk"));
}

TEST_F(AnimationTest, TheAnimationSystemStepsOnlyEnabledPlayers) {
  AnimationSystem& system = AnimationSystem::of(engine);
  EXPECT_EQ(&system, &AnimationSystem::of(engine));
  EXPECT_EQ(system.playerCount(), 1u);
  animation->setEnabled(false);
  EXPECT_EQ(system.playerCount(), 0u);
  // Enabled again first, so that the count has to fall from 1 to 0 through the destruction itself.
  // It is read after a further frame.
  animation->setEnabled(true);
  engine.destroy(model);
  engine.runFrame();
  EXPECT_EQ(system.playerCount(), 0u);
}

}  // namespace
}  // namespace engine
