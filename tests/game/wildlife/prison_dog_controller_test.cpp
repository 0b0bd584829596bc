/*
 * Checks how a roaming animal turns into its charging kind and how PrisonDogcontroller chases,
 * times its attacks, opens its bite collider and stops when dead. The hunter stays at the origin
 * and animals are placed along +z, so an animal's z is its distance to him. Attacks are detected
 * by counting how often the animal's call was played, and times are measured in frames at 60 a
 * second.
 */
#include "wildlife/PrisonDogcontroller.h"

#include <gtest/gtest.h>

#include "content/SoundBank.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/Enemy.h"
#include "wildlife_fixture.h"

namespace game {
namespace {

using engine::vec3;

// The hunter stands at the origin; animals are placed straight north of him.
class PredatorTest : public ::testing::Test {
 protected:
  PredatorTest() { world_.addPlayer({0, 0, 0}); }

  PrisonDogcontroller* charge(float distance) {
    // The half turn about the vertical makes the charger face -z, towards the hunter.
    engine::GameObject* animal =
        engine::instantiate(*world_.charger, {0, 0, distance}, engine::eulerToQuat({0, 180, 0}));
    return animal->getComponent<PrisonDogcontroller>();
  }
  // The count is a running total for the whole test, so callers compare it with an earlier
  // reading.
  int attacks() { return world_.played(SoundBank::get().animalCall(world_.kind.name)->name()); }
  // The frames of the next `count` attacks, counted from now.
  std::vector<int> attackFrames(int count, int limit = 400) {
    std::vector<int> frames;
    int before = attacks();
    for (int frame = 1; frame <= limit && int(frames.size()) < count; ++frame) {
      world_.engine.runFrame();
      if (attacks() > before) frames.push_back(frame);
      before = attacks();
    }
    return frames;
  }

  testing::WildlifeWorld world_;
};

TEST_F(PredatorTest, ARoamerTurnsIntoItsChargingKindOnlyInsideItsReach) {
  const struct {
    float distance;
    bool turns;
  } cases[] = {{24.9f, true}, {25.0f, false}};
  // The reach is 25 m and its limit is excluded: 24.9 turns, 25.0 does not. Turning replaces the
  // object, so the weak reference to the roamer goes empty and one charger stands in its place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    engine::GameObject* roamer =
        engine::instantiate(*world_.roamer, {0, 0, c.distance}, engine::quat(1, 0, 0, 0));
    roamer->getComponent<Enemy>()->setEnabled(false);  // stays where it was put
    engine::Ref<engine::GameObject> passive = roamer;
    world_.engine.runFrames(2);
    const auto chargers = world_.engine.findObjectsOfType<PrisonDogcontroller>();
    EXPECT_EQ(!passive, c.turns);
    ASSERT_EQ(chargers.size(), c.turns ? 1u : 0u);
    if (c.turns) {
      EXPECT_NEAR(chargers[0]->transform()->position().z, c.distance, 1e-3f);
      EXPECT_TRUE(chargers[0]->compareTag("Enemy"));
      engine::destroy(chargers[0]->gameObject());
    } else {
      engine::destroy(roamer);
    }
    world_.engine.runFrame();
  }
}

TEST_F(PredatorTest, ChasesInsideItsReachAndBitesOnlyWithinTheStoppingDistance) {
  const struct {
    float distance;
    bool chases;
    bool bites;
  } cases[] = {{24.0f, true, false},
               {25.0f, false, false},
               {2.1f, true, false},
               {2.0f, true, true},
               {1.2f, true, true}};
  // The two limits differ: at exactly 25.0 m there is no chase, while at exactly 2.0 m the bite is
  // allowed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    PrisonDogcontroller* dog = charge(c.distance);
    // A zero rate makes an attack due almost at once, so ten frames are enough to tell biting from
    // not biting.
    dog->punchRate = 0.0f;
    const int before = attacks();
    world_.engine.runFrames(10);
    engine::NavMeshAgent* agent = dog->navAgent.get();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->enabled(), c.chases);
    if (c.chases) {
      EXPECT_LT(glm::length(agent->destination()), 0.01f) << "heads for the hunter";
    }
    EXPECT_EQ(dog->canPunch, c.bites);
    EXPECT_EQ(attacks() > before, c.bites);
    engine::destroy(dog->gameObject());
    world_.engine.runFrame();
  }
}

TEST_F(PredatorTest, AttacksComeAsTheRateFillsAndTheRateSurvivesLeavingReach) {
  PrisonDogcontroller* dog = charge(1.5f);
  dog->punchRate = 1.0f;
  // The count starts from 0 after each attack and fires on the first frame past 1 s.
  const std::vector<int> frames = attackFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  // The gap is the 60 frames of the 1 s rate plus two, the same two frames that remain when the
  // rate is zero.
  EXPECT_EQ(frames[1] - frames[0], 62);
  EXPECT_EQ(frames[2] - frames[1], 62);

  // Forty frames are about 0.67 s, which is well into the count but too short for another attack.
  world_.engine.runFrames(40);
  const float gathered = dog->rate;
  EXPECT_GT(gathered, 0.6f);
  dog->transform()->setPosition({0, 0, 10});
  world_.engine.runFrames(120);
  EXPECT_EQ(dog->rate, gathered) << "out of reach the count waits";
  EXPECT_FALSE(dog->punch);
  dog->transform()->setPosition({0, 0, 1.5f});
  const std::vector<int> back = attackFrames(1);
  ASSERT_EQ(back.size(), 1u);
  // With about 40 frames already counted, some 22 remain; the bound of 32 leaves room for
  // variation.
  EXPECT_LT(back[0], 62 - 30) << "the next attack comes sooner than a fresh count";
}

TEST_F(PredatorTest, WithNoRateItAttacksEverySecondFrame) {
  PrisonDogcontroller* dog = charge(1.5f);
  dog->punchRate = 0.0f;
  const std::vector<int> frames = attackFrames(4);
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 2);
}

TEST_F(PredatorTest, AnAttackFacesTheHunterAndOpensTheBiteForOneSecond) {
  PrisonDogcontroller* dog = charge(1.5f);
  dog->transform()->setEulerAngles({0, 90, 0});
  // The long rate keeps the first 60 frames free of attacks, so the turn from facing +x is seen on
  // its own.
  dog->punchRate = 5.0f;
  engine::CapsuleCollider* bite = dog->enemycol.get();
  ASSERT_NE(bite, nullptr);
  world_.engine.runFrames(60);
  EXPECT_LT(dog->transform()->forward().z, -0.95f) << "turned to face the hunter";
  dog->rate = 10.0f;  // an attack is due
  world_.engine.runFrame();
  EXPECT_FALSE(bite->enabled());
  // Counted from the attack, the checks fall on frames 29 and 33 around the opening at 30, then on
  // 89 and 93 around the closing at 90.
  world_.engine.runFrames(28);
  EXPECT_FALSE(bite->enabled());
  world_.engine.runFrames(4);
  EXPECT_TRUE(bite->enabled()) << "open half a second in";
  world_.engine.runFrames(56);
  EXPECT_TRUE(bite->enabled());
  world_.engine.runFrames(4);
  EXPECT_FALSE(bite->enabled()) << "shut a second later";
  EXPECT_TRUE(dog->audio->loop());
  EXPECT_EQ(dog->audio->clip()->name(), SoundBank::get().clip("attack_bark_loop")->name());
}

TEST_F(PredatorTest, ADeadChargerStandsStill) {
  PrisonDogcontroller* dog = charge(10.0f);
  world_.engine.runFrames(2);
  // The agent must be running first, or finding it off after `dead` is set would prove nothing.
  ASSERT_TRUE(dog->navAgent->enabled());
  dog->dead = true;
  world_.engine.runFrame();
  EXPECT_FALSE(dog->navAgent->enabled());
}

}  // namespace
}  // namespace game
