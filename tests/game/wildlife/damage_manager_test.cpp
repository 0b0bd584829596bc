/*
 * Follows an animal from hit to removal: hp falls, the kill is counted and reported to the score
 * display and the interface, and a clone of a dead body takes the animal's pose. A hit with a
 * valid body index does all this inside the call; a hit without one leaves death to the next frame
 * and draws the body at random. buildHunt sets up the animal and its inactive body templates, and
 * bodiesShown tells which were cloned. KilledAnimal is static and shared by all animals, so it is
 * reset between tests.
 */
#include "wildlife/DamageManager.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/random.h"
#include "core/statics.h"
#include "interface_probe.h"
#include "state/Global_Scripts.h"
#include "wildlife/ScoreManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::vec3;

// An animal with a small skeleton (spine, head) posed away from the origin, and three dead
// bodies with the same bones and one of their own (tail).
struct Hunt {
  // Plain pointers to objects of the engine passed to buildHunt; they must not be used after it is
  // gone. The score stays null when no display is asked for.
  DamageManager* animal = nullptr;
  ScoreManager* score = nullptr;
  std::vector<GameObject*> bodies;
};

GameObject* skeleton(engine::Engine& engine, const std::string& name) {
  GameObject* root = engine.createObject(name);
  GameObject* spine = engine.createObject("spine", root->transform());
  engine.createObject("head", spine->transform());
  return root;
}

Hunt buildHunt(engine::Engine& engine, bool scoreDisplay = true, std::size_t bodyCount = 3) {
  Hunt hunt;
  engine::Engine::BuildScope build(engine);
  if (scoreDisplay) hunt.score = engine.createObject("score")->addComponent<ScoreManager>();
  for (std::size_t i = 0; i < bodyCount; ++i) {
    // The number in the name is the template's index, which bodiesShown reads back from the
    // clone's name.
    GameObject* body = skeleton(engine, "body" + std::to_string(i));
    engine.createObject("tail", body->transform())->transform()->setLocalPosition({0, 0, -1});
    // Templates stay inactive, so that an active body in the scene is one a death has put there.
    body->setActive(false);
    hunt.bodies.push_back(body);
  }
  GameObject* root = skeleton(engine, "Gazelle");
  root->setTag("Enemy");
  root->transform()->setPosition({5.0f, 0.0f, 20.0f});
  root->transform()->setEulerAngles({0.0f, 30.0f, 0.0f});
  engine::Transform* spine = root->transform()->find("spine");
  // Each bone gets its own offset and turn. With a plain skeleton, copying the root's pose alone
  // would look right.
  spine->setLocalPosition({0.0f, 1.0f, 0.0f});
  spine->setLocalEulerAngles({10.0f, 0.0f, 0.0f});
  engine::Transform* head = root->transform()->find("head");
  head->setLocalPosition({0.0f, 0.5f, 0.5f});
  head->setLocalEulerAngles({0.0f, 0.0f, 25.0f});
  hunt.animal = root->addComponent<DamageManager>();
  // The order in this list gives the index that a hit's last argument selects.
  for (GameObject* body : hunt.bodies) hunt.animal->deadbody.emplace_back(body);
  return hunt;
}

// Which dead bodies have been put into the scene, by template index.
std::vector<int> bodiesShown(const engine::Engine& engine, std::size_t bodyCount = 3) {
  std::vector<int> shown;
  for (std::size_t i = 0; i < bodyCount; ++i) {
    const std::string name = "body" + std::to_string(i) + "(Clone)";
    // Walks through all objects instead of stopping at the first match, so two clones of one body
    // give two entries and a double swap shows up.
    for (GameObject* object : engine.objects()) {
      if (object->name() == name && object->activeInHierarchy()) shown.push_back(int(i));
    }
  }
  return shown;
}

class DamageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
};

TEST_F(DamageManagerTest, IndexedHitsKillAtOnceWithTheirBodyAndReportTheKill) {
  struct Hit {
    std::int32_t damage;
    std::int32_t suffix;
  };
  struct Case {
    std::int32_t hp;
    std::vector<Hit> hits;
    std::int32_t hpAfter;
    int body;  // -1: still alive
  };
  // hp may go below zero: 100 - 30 - 90 = -20. Exactly 0 is dead as well, as the hit of 100 on 100
  // hp shows, and the index given with the hit names the body.
  const std::vector<Case> cases = {
      {100, {{30, 2}}, 70, -1}, {100, {{30, 2}, {70, 2}}, 0, 2}, {100, {{30, 2}, {90, 2}}, -20, 2},
      {5, {{10, 0}}, -5, 0},    {100, {{100, 1}}, 0, 1},         {1, {{1, 2}}, 0, 2},
  };
  for (const Case& c : cases) {
    // Without this the kills of earlier cases would add up in KilledAnimal and fail the comparison
    // with 1 or 0.
    engine::StaticReset::resetAll();
    engine::Engine engine;
    testing::addInterface(engine, 1);
    Hunt hunt = buildHunt(engine);
    hunt.animal->hp = c.hp;
    for (const Hit& hit : c.hits)
      hunt.animal->ApplyDamage(hit.damage, vec3(0.0f), 0.0f, hit.suffix);

    // No frame has run yet, so whatever is checked below was done inside ApplyDamage.
    const bool dead = c.body >= 0;
    const std::string label =
        std::to_string(c.hp) + " hp, last index " + std::to_string(c.hits.back().suffix);
    EXPECT_EQ(hunt.animal->hp, c.hpAfter) << label;
    EXPECT_EQ(hunt.animal->isDead, dead) << label;
    EXPECT_EQ(hunt.animal->gameObject()->activeSelf(), !dead) << label;
    EXPECT_EQ(DamageManager::KilledAnimal, dead ? 1 : 0) << label;
    EXPECT_EQ(bodiesShown(engine), dead ? std::vector<int>{c.body} : std::vector<int>{}) << label;
    EXPECT_EQ(hunt.score->showdistance, dead) << "the score display hears of the kill; " << label;
    // The interface was asked to test the kill target (1 here): the level is won.
    EXPECT_EQ(Global_Scripts::timeOver, dead) << label;
  }
}

TEST_F(DamageManagerTest, HitWithoutIndexKillsNextFrameWithABodyOfTheDraw) {
  std::set<int> bodiesSeen;
  // Fixed seeds make the run repeatable. Thirty are plenty: with even draws, the chance that one
  // of three bodies never comes up is about 3 * (2/3)^30, less than 1 in 50,000.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    engine::Random::seed(seed);
    Hunt hunt = buildHunt(engine);
    hunt.animal->ApplyDamage(100, vec3(0.0f), 250.0f);
    // The hit itself only lowers hp; the count, the body and the swap follow in the next frame.
    EXPECT_EQ(hunt.animal->hp, 0);
    EXPECT_TRUE(hunt.animal->gameObject()->activeSelf()) << "death waits for the frame";
    EXPECT_EQ(DamageManager::KilledAnimal, 0);

    engine.runFrame();
    EXPECT_FALSE(hunt.animal->gameObject()->activeSelf());
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    const std::vector<int> shown = bodiesShown(engine);
    // This has to stop the test, since the next line reads the first element.
    ASSERT_EQ(shown.size(), 1u) << seed;
    bodiesSeen.insert(shown[0]);
    EXPECT_FLOAT_EQ(hunt.score->lastestDistance, 250.0f) << seed;
  }
  EXPECT_EQ(bodiesSeen, (std::set<int>{0, 1, 2})) << "every dead body can be drawn";
}

TEST_F(DamageManagerTest, SecondHitInTheFrameOfDeathCountsNothing) {
  engine::Engine engine;
  Hunt hunt = buildHunt(engine);
  hunt.animal->ApplyDamage(100, vec3(0.0f), 40.0f, 2);
  // The animal died in the call above, so these two must change neither hp nor the distance, with
  // or without an index.
  hunt.animal->ApplyDamage(50, vec3(0.0f), 90.0f, 2);
  hunt.animal->ApplyDamage(50, vec3(0.0f), 90.0f);
  EXPECT_EQ(hunt.animal->hp, 0);
  EXPECT_FLOAT_EQ(hunt.animal->distancedamage, 40.0f) << "ignored hits leave the distance";
  // Extra frames give an ignored hit time to cause a second death, body or report, if it had left
  // one pending.
  engine.runFrames(3);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  EXPECT_EQ(bodiesShown(engine), std::vector<int>{2});
  EXPECT_FLOAT_EQ(hunt.score->lastestDistance, 40.0f) << "one report, of the killing hit";
}

TEST_F(DamageManagerTest, EveryCountedKillAsksTheInterfaceAboutTheTarget) {
  engine::Engine engine;
  testing::addInterface(engine, 2);
  Hunt first = buildHunt(engine);
  // A second animal in the same engine, without a second score display. Both add to one count, so
  // the target of 2 is reached across animals.
  Hunt second = buildHunt(engine, false);
  first.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 0);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  EXPECT_FALSE(Global_Scripts::timeOver) << "one of two: not won yet";
  second.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 2);
  EXPECT_EQ(DamageManager::KilledAnimal, 2);
  EXPECT_TRUE(Global_Scripts::timeOver) << "the second kill wins the level";
}

TEST_F(DamageManagerTest, DeadBodyTakesTheAnimalsPoseBoneByBone) {
  engine::Engine engine;
  Hunt hunt = buildHunt(engine);
  engine::Transform* animal = hunt.animal->transform();
  hunt.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 1);
  GameObject* body = engine.find("body1(Clone)");
  ASSERT_NE(body, nullptr);
  for (const char* bone : {"", "spine", "head"}) {
    engine::Transform* from = *bone ? animal->find(bone) : animal;
    engine::Transform* to = *bone ? body->transform()->find(bone) : body->transform();
    EXPECT_LT(glm::distance(to->position(), from->position()), 1e-4f) << bone;
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(to->rotation(), from->rotation())), 0.9999f) << bone;
  }
  // A part the animal has no match for stays where the body template had it.
  engine::Transform* tail = body->transform()->find("tail");
  // Compared in local space, because the tail's world position moves with the body's root.
  EXPECT_LT(glm::distance(tail->localPosition(), vec3(0, 0, -1)), 1e-5f);
}

TEST_F(DamageManagerTest, AnimalGoesAfterOneSecondAndItsBodyAfterFourAndAHalf) {
  engine::Engine engine;
  Hunt hunt = buildHunt(engine);
  // Refs show when an object is destroyed; inactive objects still count as present.
  engine::Ref<GameObject> animal = hunt.animal->gameObject();
  hunt.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 0);
  engine::Ref<GameObject> body = engine.find("body0(Clone)");
  ASSERT_TRUE(body);

  // Frames are a sixtieth of a second and add up: 54, 66, 264 and 276 frames give 0.9, 1.1, 4.4
  // and 4.6 s, a tenth of a second either side of each removal.
  engine.runFrames(54);  // 0.9 s
  EXPECT_TRUE(animal);
  engine.runFrames(12);  // 1.1 s
  EXPECT_FALSE(animal);
  EXPECT_TRUE(body);
  engine.runFrames(198);  // 4.4 s
  EXPECT_TRUE(body);
  engine.runFrames(12);  // 4.6 s
  EXPECT_FALSE(body);
}

TEST_F(DamageManagerTest, IndexWithoutABodyCountsTheKillAndLeavesTheSwapToTheNextFrame) {
  engine::Engine engine;
  Hunt hunt = buildHunt(engine);
  engine.runFrame();
  // The three bodies have indices 0 to 2, so 5 finds none. The kill counts at once, but the animal
  // stays visible until the next frame swaps it for some body, without counting again.
  hunt.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 5);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  EXPECT_TRUE(hunt.animal->gameObject()->activeSelf());
  EXPECT_TRUE(bodiesShown(engine).empty());
  engine.runFrame();
  EXPECT_FALSE(hunt.animal->gameObject()->activeSelf());
  EXPECT_EQ(bodiesShown(engine).size(), 1u);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(DamageManagerTest, AnimalWithoutDeadBodiesIsRemovedAndScoresOnce) {
  engine::Engine engine;
  Hunt hunt = buildHunt(engine, true, 0);
  engine::Ref<GameObject> animal = hunt.animal->gameObject();
  hunt.animal->ApplyDamage(100, vec3(0.0f), 0.0f);
  // Ten frames are about 0.17 s: enough for the death, too short for the removal after one second.
  engine.runFrames(10);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  ASSERT_TRUE(animal);
  EXPECT_FALSE(animal->activeSelf());
  EXPECT_TRUE(hunt.score->showdistance);
  // Cleared by hand, so that a second report during the next 60 frames would set it again.
  hunt.score->showdistance = false;
  engine.runFrames(60);
  EXPECT_FALSE(animal);
  EXPECT_FALSE(hunt.score->showdistance) << "reported once";
}

TEST_F(DamageManagerTest, KillWithoutInterfaceOrScoreDisplayIsStillCounted) {
  engine::Engine engine;
  // No interface is added either, so both listeners are missing, and the count and the swap must
  // not depend on them.
  Hunt hunt = buildHunt(engine, false);
  hunt.animal->ApplyDamage(100, vec3(0.0f), 0.0f, 2);
  engine.runFrame();
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  EXPECT_EQ(bodiesShown(engine), std::vector<int>{2});
}

}  // namespace
}  // namespace game
