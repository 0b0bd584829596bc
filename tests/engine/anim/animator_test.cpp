/*
 * Tests the Animator, a state machine that picks clips from parameters set by the game. A
 * controller describes the parameters, layers, states and transitions; the animator runs it and
 * poses the model. Tests set parameters, run frames at 60 per second and then read the current
 * state, because transitions are taken while a frame runs and not inside the setters. Only play
 * changes the state at once. Most tests use one small controller, and those that need other rules
 * edit a copy or build their own before the animator is added.
 */
#include "anim/animator.h"

#include <gtest/gtest.h>

#include "anim/animation_system.h"
#include "anim_fixture.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ModelTest;
using testing::slideClip;

using Condition = AnimatorController::Condition;

// A small beast: Idle (1 s loop, arm along x), Run when "speed" rises above 0.5 and back
// below 0.1, Attack (0.5 s) from any state on the trigger "Attack", back to Idle at its end.
AnimatorControllerPtr beastController(float runFade = 0.0f) {
  // Each call builds a new controller, so a test may change its own without affecting another.
  auto controller = std::make_shared<AnimatorController>();
  controller->addParameter("speed", ParameterType::Float);
  controller->addParameter("Attack", ParameterType::Trigger);
  controller->addParameter("zoom", ParameterType::Bool);
  auto& layer = controller->addLayer("Base");
  // The first state listed is the one the animator starts in, and the one it returns to when
  // enabled again.
  layer.states = {
      {"Idle", slideClip("idle", "arm", vec3(0), vec3(1, 0, 0)), 1.0f},
      {"Run", slideClip("run", "arm", vec3(0), vec3(0, 2, 0), 2.0f), 1.0f},
      {"Attack", slideClip("bite", "arm", vec3(0), vec3(0, 0, 1), 0.5f, WrapMode::Once), 1.0f}};
  // The fields are from, to, conditions, exit time and duration. An empty from means any state.
  // Attack to Idle has neither a condition nor an exit time, so it is taken when the clip ends.
  // Tests change entries 0 and 2 by index, so the order here matters.
  layer.transitions = {
      {"Idle", "Run", {{"speed", ConditionMode::Greater, 0.5f}}, std::nullopt, runFade},
      {"Run", "Idle", {{"speed", ConditionMode::Less, 0.1f}}, std::nullopt, 0.0f},
      {"", "Attack", {{"Attack", ConditionMode::Trigger, 0.0f}}, std::nullopt, 0.0f},
      {"Attack", "Idle", {}, std::nullopt, 0.0f},
  };
  return controller;
}

class AnimatorTest : public ModelTest {
 protected:
  // Takes any controller, including null; the animator it adds is the one current() reads.
  Animator* addAnimator(AnimatorControllerPtr controller = beastController()) {
    animator = model->addComponent<Animator>(std::move(controller));
    return animator;
  }
  std::string current() const { return animator->currentState().name; }
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesTheModel) {
  addAnimator();
  EXPECT_EQ(current(), "Idle");
  engine.runFrames(30);
  EXPECT_NEAR(animator->currentState().normalizedTime, 0.5f, 1e-5);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsUsedUp) {
  addAnimator();
  animator->setTrigger("Attack");
  animator->setTrigger("Attack");  // set twice, still one attack
  // Setting a trigger only marks it; no transition is taken before the next frame.
  EXPECT_TRUE(animator->getTrigger("Attack"));
  engine.runFrame();
  EXPECT_EQ(current(), "Attack");
  EXPECT_FALSE(animator->getTrigger("Attack")) << "consumed by the transition it fired";
  // Attack lasts 0.5 s, so 30 frames bring it to its end, and the way back to Idle has no
  // duration.
  engine.runFrames(30);  // Attack's 0.5 s end: back to Idle
  EXPECT_EQ(current(), "Idle");
  engine.runFrames(60);
  EXPECT_EQ(current(), "Idle") << "no second attack without a second trigger";
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanUseWaitsUntilOneCan) {
  auto controller = std::make_shared<AnimatorController>(*beastController());
  // Attack only from Run.
  controller->layers()[0].transitions[2].from = "Run";
  addAnimator(controller);
  animator->setTrigger("Attack");
  engine.runFrames(10);
  EXPECT_EQ(current(), "Idle");
  EXPECT_TRUE(animator->getTrigger("Attack"));
  animator->setFloat("speed", 1.0f);
  // One frame takes one transition. Idle goes to Run first, and the waiting trigger is used on the
  // next frame, not on this one.
  engine.runFrame();
  EXPECT_EQ(current(), "Run");
  engine.runFrame();
  EXPECT_EQ(current(), "Attack");
  // With the speed at 0, Attack leads back to Idle and stays there. 40 frames are longer than
  // Attack's 0.5 s, and the reset trigger must not start it again from Run or elsewhere.
  animator->setFloat("speed", 0.0f);
  animator->setTrigger("Attack");
  animator->resetTrigger("Attack");
  engine.runFrames(40);
  EXPECT_EQ(current(), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, FloatConditionsMoveBetweenStatesBothWays) {
  addAnimator();
  animator->setFloat("speed", 0.5f);
  engine.runFrame();
  EXPECT_EQ(current(), "Idle") << "0.5 is not above 0.5";
  animator->setFloat("speed", 0.8f);
  engine.runFrame();
  EXPECT_EQ(current(), "Run");
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.8f);
  // Leaving Run takes a speed below 0.1, not just below 0.5, so a speed that wavers between the
  // two limits does not flip the state back and forth.
  animator->setFloat("speed", 0.05f);
  engine.runFrame();
  EXPECT_EQ(current(), "Idle");
}

// Threshold and value are floats for every type, so one table can hold all the cases; the test
// converts the value to the parameter's own type.
struct ConditionCase {
  ParameterType type;
  ConditionMode mode;
  float threshold;
  float value;  // bools: non-zero is true
  bool fires;
};

class Conditions : public ModelTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, FireTheTransitionExactlyWhenTheyHold) {
  const ConditionCase c = GetParam();
  auto controller = std::make_shared<AnimatorController>();
  controller->addParameter("p", c.type);
  auto& layer = controller->addLayer("Base");
  // States without clips are enough here, since only the choice of state is tested.
  layer.states = {{"A", nullptr, 1.0f}, {"B", nullptr, 1.0f}};
  layer.transitions = {{"A", "B", {{"p", c.mode, c.threshold}}, std::nullopt, 0.0f}};
  auto* animator = model->addComponent<Animator>(controller);
  switch (c.type) {
    case ParameterType::Float:
      animator->setFloat("p", c.value);
      break;
    case ParameterType::Integer:
      animator->setInteger("p", int(c.value));
      break;
    case ParameterType::Bool:
      animator->setBool("p", c.value != 0.0f);
      break;
    case ParameterType::Trigger:
      // A trigger has no false value to set, so the case that must not fire simply leaves it
      // unset.
      if (c.value != 0.0f) animator->setTrigger("p");
      break;
  }
  // The transition has no duration, so a single frame completes it if the condition holds.
  engine.runFrame();
  EXPECT_EQ(animator->currentState().name, c.fires ? "B" : "A");
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, Conditions,
    ::testing::Values(
        ConditionCase{ParameterType::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
        ConditionCase{ParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
        ConditionCase{ParameterType::Float, ConditionMode::Less, 0.1f, 0.05f, true},
        ConditionCase{ParameterType::Float, ConditionMode::Less, 0.1f, 0.1f, false},
        ConditionCase{ParameterType::Integer, ConditionMode::Equals, 3.0f, 3.0f, true},
        ConditionCase{ParameterType::Integer, ConditionMode::Equals, 3.0f, 2.0f, false},
        ConditionCase{ParameterType::Integer, ConditionMode::NotEquals, 3.0f, 2.0f, true},
        ConditionCase{ParameterType::Integer, ConditionMode::NotEquals, 3.0f, 3.0f, false},
        ConditionCase{ParameterType::Integer, ConditionMode::Greater, 2.0f, 3.0f, true},
        ConditionCase{ParameterType::Bool, ConditionMode::IsTrue, 0.0f, 1.0f, true},
        ConditionCase{ParameterType::Bool, ConditionMode::IsTrue, 0.0f, 0.0f, false},
        ConditionCase{ParameterType::Bool, ConditionMode::IsFalse, 0.0f, 0.0f, true},
        ConditionCase{ParameterType::Bool, ConditionMode::IsFalse, 0.0f, 1.0f, false},
        ConditionCase{ParameterType::Trigger, ConditionMode::Trigger, 0.0f, 1.0f, true},
        ConditionCase{ParameterType::Trigger, ConditionMode::Trigger, 0.0f, 0.0f, false}));

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
  auto controller = std::make_shared<AnimatorController>(*beastController());
  // Entry 0 is Idle to Run, which now needs both a speed above 0.5 and zoom.
  controller->layers()[0].transitions[0].conditions.push_back(
      {"zoom", ConditionMode::IsTrue, 0.0f});
  addAnimator(controller);
  animator->setFloat("speed", 1.0f);
  engine.runFrame();
  EXPECT_EQ(current(), "Idle");
  animator->setBool("zoom", true);
  engine.runFrame();
  EXPECT_EQ(current(), "Run");
}

TEST_F(AnimatorTest, ATransitionWithADurationBlendsBothStatesUntilItEnds) {
  addAnimator(beastController(0.5f));
  engine.runFrames(30);  // Idle at 0.5 s: x 0.5
  animator->setFloat("speed", 1.0f);
  // This frame only starts the transition: Idle moves on to 31/60 s, while Run is still at 0.
  engine.runFrame();
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->nextState().name, "Run");
  EXPECT_EQ(current(), "Idle");
  engine.runFrames(15);  // halfway through the 0.5 s transition
  // Run has had 15 frames, 0.25 s of its 2 s, so its normalised time is 0.125.
  EXPECT_NEAR(animator->nextState().normalizedTime, 15.0f / 60.0f / 2.0f, 1e-4);
  // Idle at 46/60 s gives x 0.7667, Run at 0.25 s gives y 0.25; half of each.
  EXPECT_NEAR(arm->localPosition().x, 0.5f * 46.0f / 60.0f, 1e-3);
  EXPECT_NEAR(arm->localPosition().y, 0.125f, 1e-3);
  // These 15 frames complete the 30 of the 0.5 s transition. Run becomes the current state, and
  // there is no next state, which shows as an empty name.
  engine.runFrames(15);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(current(), "Run");
  EXPECT_EQ(animator->nextState().name, "");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtAGivenNormalisedTime) {
  addAnimator();
  EXPECT_TRUE(animator->play("Attack", 0, 1.0f));
  // play switches the state at once, before any frame, and places the clip at its very end.
  EXPECT_EQ(current(), "Attack");
  EXPECT_FLOAT_EQ(animator->currentState().normalizedTime, 1.0f);
  engine.runFrame();
  EXPECT_EQ(current(), "Idle") << "at its end Attack leaves by its exit time";
  engine.runFrames(12);
  EXPECT_TRUE(animator->play("Idle"));
  // Idle was entered again at 0 and has run 12 frames, which is 0.2 s.
  EXPECT_NEAR(animator->currentState().normalizedTime, 0.2f, 1e-5) << "same state: time kept";
  // Layer -1 is accepted and finds Idle in the only layer. An explicit time rewinds even the state
  // that is already current.
  EXPECT_TRUE(animator->play("Idle", -1, 0.0f));
  EXPECT_EQ(animator->currentState().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, AnEmptyStateLastsOneNominalSecond) {
  auto controller = std::make_shared<AnimatorController>();
  auto& layer = controller->addLayer("Base");
  layer.states = {{"Idle", nullptr, 1.0f}, {"Done", nullptr, 1.0f}};
  layer.transitions = {{"Idle", "Done", {}, 0.5f, 0.0f}};
  addAnimator(controller);
  // The exit time 0.5 is a share of the nominal second, so the transition is due at frame 30 and
  // not at 29.
  engine.runFrames(29);
  EXPECT_EQ(current(), "Idle");
  EXPECT_NEAR(animator->currentState().normalizedTime, 29.0f / 60.0f, 1e-5);
  engine.runFrame();
  EXPECT_EQ(current(), "Done");
}

TEST_F(AnimatorTest, EnablingAgainStartsOverInTheDefaultStateAndKeepsParameters) {
  addAnimator();
  animator->setFloat("speed", 1.0f);
  engine.runFrames(10);
  ASSERT_EQ(current(), "Run");
  animator->setEnabled(false);
  engine.runFrames(10);
  EXPECT_EQ(current(), "Run") << "a disabled animator stands still";
  animator->setEnabled(true);
  EXPECT_EQ(current(), "Idle");
  EXPECT_EQ(animator->currentState().normalizedTime, 0.0f);
  engine.runFrame();
  // The parameter was not set again, so the old value must have led from Idle back to Run.
  EXPECT_EQ(current(), "Run") << "speed was kept";
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
  LogCapture log;
  addAnimator();
  animator->setFloat("Speed", 1.0f);
  animator->setFloat("Speed", 2.0f);
  animator->setTrigger("Hit");
  EXPECT_FALSE(animator->play("Sleep"));
  EXPECT_EQ(animator->getFloat("Speed"), 0.0f);
  animator->setBool("speed", true);  // the name exists, as a float
  // A setter of the wrong type leaves the value untouched.
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.0f);
  // The four lines are for "Speed", "Hit", "Sleep" and the use of "speed" as a bool. Names are
  // case-sensitive, and the three uses of "Speed" share one line.
  EXPECT_EQ(log.lines.size(), 4u);
  engine.runFrames(3);
  EXPECT_EQ(current(), "Idle");
}

TEST_F(AnimatorTest, AnAnimatorWithoutAControllerDoesNothing) {
  addAnimator(nullptr);
  engine.runFrames(3);
  EXPECT_EQ(animator->currentState().name, "");
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->layerCount(), 0u);
}

TEST_F(AnimatorTest, ALaterLayerMixesOverTheEarlierOneByItsWeight) {
  auto controller = std::make_shared<AnimatorController>();
  auto& base = controller->addLayer("Base");
  base.states = {{"Hold", slideClip("hold", "arm", vec3(0), vec3(0), 1.0f), 1.0f}};
  auto& upper = controller->addLayer("Upper");
  upper.states = {{"Raise", slideClip("raise", "arm", vec3(2, 0, 0), vec3(2, 0, 0), 1.0f), 1.0f}};
  upper.weight = 0.5f;
  addAnimator(controller);
  engine.runFrame();
  // The base layer holds x at 0 and the upper one at 2, so a weight of 0.5 gives 0 + 0.5 x (2 - 0)
  // = 1.
  EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-5);
  EXPECT_EQ(animator->currentState(1).name, "Raise");
}

TEST_F(AnimatorTest, CopiesOfATemplateRunTheirOwnMachine) {
  addAnimator();
  animator->setFloat("speed", 1.0f);
  // The speed is set before copying but no frame has run, so the template is still in Idle and the
  // copy takes over only the parameter value.
  model->setActive(false);
  GameObject* copy = engine.instantiate(*model);
  auto* copied = copy->getComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->getFloat("speed"), 1.0f);
  engine.runFrame();
  EXPECT_EQ(copied->currentState().name, "Run");
  EXPECT_EQ(current(), "Idle") << "the inactive template did not step";
  // Only the active copy is counted; the switched-off template is not.
  EXPECT_EQ(AnimationSystem::of(engine).animatorCount(), 1u);
}

}  // namespace
}  // namespace engine
