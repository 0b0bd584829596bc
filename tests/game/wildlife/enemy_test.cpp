/*
 * Runs Enemy, the roaming animal, in a small flat world and checks how it decides, turns, runs,
 * falls and stops at the ground's edge. A test spawns a copy of the roamer template, lets one
 * frame pass so the animal makes its own random decision, then overwrites that decision through
 * `decide` and measures the transform after a known number of frames. Time runs at 60 frames a
 * second, so distances can be worked out from frame counts.
 */
#include "wildlife/Enemy.h"

#include <gtest/gtest.h>

#include "anim/animation.h"
#include "content/BorderBuilder.h"
#include "wildlife_fixture.h"

namespace game {
namespace {

using engine::vec3;

class EnemyTest : public ::testing::Test {
 protected:
  // A roaming animal copied from the template the way a level spawns it.
  Enemy* spawn(vec3 at) {
    // The identity rotation makes a new animal face +z, which the turning test relies on.
    engine::GameObject* animal = engine::instantiate(*world_.roamer, at, engine::quat(1, 0, 0, 0));
    return animal->getComponent<Enemy>();
  }
  // Holds the animal to one decision for the rest of the test.
  static void decide(Enemy& enemy, int state, vec3 goal) {
    // The countdown is far longer than the longest run here, 300 frames, so no new random decision
    // replaces the forced one. Call this after the first frame, because that frame decides by
    // itself and would overwrite these values.
    enemy.timethink = 100000;
    enemy.state = state;
    enemy.targetPosition = goal;
  }

  testing::WildlifeWorld world_;
};

TEST_F(EnemyTest, TheFirstFrameDecidesAndTheNextDecisionComesWhenTheFramesRunOut) {
  Enemy* enemy = spawn({0, 0, 0});
  for (int decision = 0; decision < 4; ++decision) {
    // The countdown stands at 0 on entering each pass, so this single frame draws a new decision.
    // A draw of 100 then lasts 100 further frames, and the next pass begins at 0 again.
    world_.engine.runFrame();
    SCOPED_TRACE(decision);
    EXPECT_GE(enemy->timethink, 100);
    EXPECT_LE(enemy->timethink, 499);
    EXPECT_TRUE(enemy->state == 0 || enemy->state == 1) << enemy->state;
    const vec3 goal = enemy->targetPosition;
    for (float axis : {goal.x, goal.z}) {
      EXPECT_EQ(axis, std::floor(axis)) << "goals are whole metres";
      EXPECT_GE(axis, -200.0f);
      EXPECT_LE(axis, 199.0f);
    }
    // The decision holds for exactly `timethink` more frames.
    const int frames = enemy->timethink;
    world_.engine.runFrames(frames);
    EXPECT_EQ(enemy->timethink, 0);
    EXPECT_EQ(enemy->targetPosition.x, goal.x);
    EXPECT_EQ(enemy->targetPosition.z, goal.z);
  }
}

TEST_F(EnemyTest, AnIdleAnimalStandsStillAndPlaysIdle) {
  Enemy* enemy = spawn({10, 0, 20});
  world_.engine.runFrame();
  // The goal is far off, so standing still comes from state 1 and not from having arrived.
  decide(*enemy, 1, {150, 0, 150});
  // Measured after the first frame, since that frame's own decision may already have moved the
  // animal.
  const vec3 from = enemy->transform()->position();
  world_.engine.runFrames(90);
  const vec3 at = enemy->transform()->position();
  EXPECT_NEAR(at.x, from.x, 1e-4f);
  EXPECT_NEAR(at.z, from.z, 1e-4f);
  EXPECT_EQ(enemy->moveDirection, vec3(0.0f));
  auto* clips = enemy->getComponent<engine::Animation>();
  EXPECT_TRUE(clips->isPlaying("Idle"));
  EXPECT_FALSE(clips->isPlaying("Run"));
}

TEST_F(EnemyTest, AGroundedRunnerHeadsForItsGoalWithoutFalling) {
  Enemy* enemy = spawn({0, 0, 0});
  world_.engine.runFrame();
  decide(*enemy, 0, {100, 0, 0});
  world_.engine.runFrames(120);
  const vec3 at = enemy->transform()->position();
  EXPECT_TRUE(enemy->isGrounded);
  EXPECT_EQ(enemy->fallvelocity, 0.0f) << "an animal that never left the ground keeps 0";
  EXPECT_NEAR(at.y, 0.0f, 1e-3f);
  // Two seconds at 3 m/s, less the first moments of turning and easing into the run.
  EXPECT_GT(at.x, 4.0f);
  EXPECT_LT(at.x, 6.01f);
  EXPECT_GT(enemy->transform()->forward().x, 0.95f) << "it turned to face the goal";
  EXPECT_TRUE(enemy->getComponent<engine::Animation>()->isPlaying("Run"));
}

TEST_F(EnemyTest, ItTurnsToFaceItsGoalWhereverTheGoalLies) {
  // Standing idle, so the goal's direction holds while it turns from facing +z.
  const vec3 goals[] = {{0, 0, 80},   {80, 0, 0},   {-60, 0, 60},
                        {30, 0, -90}, {0, 0, -100}, {-1, 0, -150}};
  for (vec3 goal : goals) {
    SCOPED_TRACE(goal.x);
    SCOPED_TRACE(goal.z);
    Enemy* enemy = spawn({0, 0, 0});
    world_.engine.runFrame();
    decide(*enemy, 1, goal);
    // Back where it started, so a goal at -z lies exactly behind it.
    enemy->transform()->setPosition({0, 0, 0});
    enemy->transform()->setRotation(engine::quat(1, 0, 0, 0));
    world_.engine.runFrames(240);
    const vec3 want = glm::normalize(goal);
    const vec3 forward = enemy->transform()->forward();
    EXPECT_GT(glm::dot(forward, want), 0.999f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "turned about the vertical only";
    engine::destroy(enemy->gameObject());
    // One more frame lets the destruction go through before the next goal spawns its own animal.
    world_.engine.runFrame();
  }
}

TEST_F(EnemyTest, AnAnimalThatFellKeepsPressingDownOnceLanded) {
  Enemy* enemy = spawn({0, 3, 0});
  world_.engine.runFrame();
  decide(*enemy, 1, {0, 0, 50});
  world_.engine.runFrames(60);
  EXPECT_NEAR(enemy->transform()->position().y, 0.0f, 0.05f) << "landed on the ground";
  // Read once the animal has landed, so the exact comparison a second later shows that the ground
  // neither clears the value nor lets it grow.
  const float pressing = enemy->fallvelocity;
  EXPECT_LT(pressing, -1.0f);
  world_.engine.runFrames(60);
  EXPECT_EQ(enemy->fallvelocity, pressing) << "never reset, no longer growing on the ground";
  EXPECT_NEAR(enemy->transform()->position().y, 0.0f, 0.05f);
}

TEST_F(EnemyTest, TheGroundEdgeKeepsARunnerOnTheHuntingGround) {
  BorderBuilder::groundEdges(world_.engine, testing::flatShape(), nullptr);
  Enemy* enemy = spawn({190, 0, 0});
  world_.engine.runFrame();
  // The goal lies 60 m beyond the edge at x = 200. Five seconds at 3 m/s is 15 m, enough to carry
  // the animal from 190 to about 205 if nothing held it back.
  decide(*enemy, 0, {260, 0, 0});
  world_.engine.runFrames(300);
  EXPECT_LT(enemy->transform()->position().x, 200.0f);
  EXPECT_GT(enemy->transform()->position().x, 198.0f) << "it ran up to the edge";
  EXPECT_NEAR(enemy->transform()->position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace game
