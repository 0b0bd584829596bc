/*
 * Checks how the mission spawner turns a level's herd into animals: how many of each kind, each on
 * its own spawn point, and a win once all are dead. Tests that only look at the outcome start with
 * play(). Those that change the spawner's data call loadOnly(), edit the MissionHandler it returns
 * and then run one frame, in which the animals are spawned. Most of them use the meadow level,
 * whose herd has two kinds.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/LevelsHandler.h"
#include "level/MissionHandler.h"
#include "play_fixture.h"
#include "render/camera.h"
#include "rifle/camera_script.h"
#include "wildlife/DamageManager.h"

namespace game {
namespace {

class MissionTest : public PlayFixture {
 protected:
  // Builds the play scene of `level` and stops before its first frame, so a test can change
  // the spawner's scene data as an author would.
  MissionHandler& loadOnly(int level) {
    Global_Scripts::CurrLevelIndex = level;
    EXPECT_TRUE(engine_->scenes().load("Game_Play"));
    // This frame carries out the load; the spawner does its work in the next one, which is left to
    // the caller.
    engine_->runFrame();
    MissionHandler* spawner = MissionHandler::inst.get();
    EXPECT_NE(spawner, nullptr);
    return *spawner;
  }

  // Matches by position, to within 0.01, and returns -1 when the animal is on no point. It is
  // useful only right after spawning, before the animals walk away.
  static int spawnPointOf(const MissionHandler& spawner, const engine::GameObject& animal) {
    for (std::size_t i = 0; i < spawner.RandomPostions.size(); ++i) {
      if (glm::length(spawner.RandomPostions[i]->transform()->position() -
                      animal.transform()->position()) < 0.01f) {
        return int(i);
      }
    }
    return -1;
  }

  static constexpr int kMeadow = 13;
};

TEST_F(MissionTest, MissionLevelsSpawnTheirMixedHerdAndMustKillAllOfIt) {
  const GameData& data = GameData::get();
  int missions = 0;
  std::set<int> layouts;
  for (const LevelEntry& level : data.levels) {
    // Only levels with a herd are missions; the others are not held to these rules.
    if (level.herd.empty()) continue;
    ++missions;
    layouts.insert(level.layout);
    EXPECT_GE(level.herd.size(), 2u) << "a mixed herd";
    int total = 0;
    for (const HerdMember& member : level.herd) total += member.count;
    // The herd counts, the target count and the kills needed must agree, or the level could not be
    // won by killing exactly its herd.
    EXPECT_EQ(total, level.TargetCount) << level.index;
    EXPECT_EQ(level.kills, level.TargetCount) << level.index;
  }
  EXPECT_GE(layouts.size(), 4u);

  play(kMeadow);
  const LevelEntry& level = data.level(kMeadow);
  MissionHandler* spawner = MissionHandler::inst.get();
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(LevelsHandler::instance->Animals.empty()) << "the level controller spawned none";
  std::map<std::string, int> seen;
  std::set<int> points;
  for (engine::GameObject* animal : animals()) {
    ++seen[animal->name()];
    points.insert(spawnPointOf(*spawner, *animal));
  }
  for (const HerdMember& member : level.herd) {
    EXPECT_EQ(seen[data.animal(member.animal).name + "(Clone)"], member.count) << member.animal;
  }
  // The set keeps each index once, so two animals on one point would make it too small; the check
  // for -1 rules out an animal that stands on none.
  EXPECT_EQ(int(points.size()), level.TargetCount) << "each on its own spawn point";
  EXPECT_FALSE(points.count(-1));
  EXPECT_EQ(spawner->AnimalIndex, level.TargetCount);
  EXPECT_EQ(LevelsHandler::instance->Total_TargetCount, level.TargetCount);

  tap("OkButton");
  for (engine::GameObject* animal : animals()) {
    // Far more than an animal's hit points, so one call kills each of them.
    animal->getComponent<DamageManager>()->ApplyDamage(1000, {0, 0, 0}, 80.0f, 2);
    engine_->runFrame();
  }
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  EXPECT_TRUE(runUntil([&] { return gui->successPanel->activeSelf(); }, 4.0))
      << "killing the whole herd wins";
}

TEST_F(MissionTest, TemplatesSpawnInOrderAndAZeroCountSpawnsNone) {
  MissionHandler& spawner = loadOnly(kMeadow);
  ASSERT_EQ(spawner.TargetsObject.size(), 2u);
  // Uses the second template again as a third, so that there is an entry after the one with a zero
  // count.
  spawner.TargetsObject.push_back(spawner.TargetsObject[1]);
  // Gives two of the first template, none of the second and three of the third, which is the order
  // of names expected below.
  spawner.TargetCount = {2, 0, 3};
  // Kept equal to the sum of the counts, because a total of 0 stops all spawning whatever the
  // counts say.
  spawner.Total_TargetCount = 5;
  engine_->runFrame();
  ASSERT_EQ(spawner.AnimalIndex, 5);
  const std::string names[] = {spawner.TargetsObject[0]->name(), spawner.TargetsObject[0]->name(),
                               spawner.TargetsObject[2]->name(), spawner.TargetsObject[2]->name(),
                               spawner.TargetsObject[2]->name()};
  std::set<int> points;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(spawner.InstantiatedAnimals[std::size_t(i)]) << i;
    EXPECT_EQ(spawner.InstantiatedAnimals[std::size_t(i)]->name(), names[i] + "(Clone)") << i;
    points.insert(spawnPointOf(spawner, *spawner.InstantiatedAnimals[std::size_t(i)]));
  }
  EXPECT_EQ(points.size(), 5u);
}

TEST_F(MissionTest, NoRoomMeansNoAnimalsWhateverTheCounts) {
  MissionHandler& spawner = loadOnly(kMeadow);
  spawner.Total_TargetCount = 0;
  engine_->runFrame();
  EXPECT_EQ(spawner.AnimalIndex, 0);
  EXPECT_TRUE(animals().empty());
}

TEST_F(MissionTest, TheFollowCameraTakesTheAnimalJustSpawnedOnTheFirstPoint) {
  struct Case {
    std::vector<std::int32_t> draws;
    bool onFirst;
  };
  // Point 0 is drawn second in the first case and not at all in the other.
  for (const Case& c : {Case{{3, 0, 5}, true}, Case{{3, 4, 5}, false}}) {
    MissionHandler& spawner = loadOnly(kMeadow);
    auto* follow = spawner.CamControl->getComponent<camera_script>();
    ASSERT_NE(follow, nullptr);
    engine::GameObject* earlier = engine_->createObject("Earlier");
    follow->Target = earlier;
    std::size_t next = 0;
    spawner.spawnPointDraw = [&, draws = c.draws](std::int32_t) {
      // The modulo starts the list again at its end, so the spawner can draw as often as it needs.
      return draws[next++ % draws.size()];
    };
    engine_->runFrame();
    if (c.onFirst) {
      // The second spawn (the herd's second animal) drew point 0.
      EXPECT_EQ(follow->Target.get(), spawner.InstantiatedAnimals[1].get());
      EXPECT_TRUE(follow->following_camera);
    } else {
      EXPECT_EQ(follow->Target.get(), earlier) << "it keeps the target it had";
    }
  }
}

TEST_F(MissionTest, TheIntroductionShowsUntilTheObjectiveIsAcknowledged) {
  play(kMeadow);
  MissionHandler* spawner = MissionHandler::inst.get();
  ASSERT_NE(spawner, nullptr);
  // Found by its place among the spawner's children, so reordering them in the scene breaks this
  // test.
  engine::GameObject* introduction = spawner->transform()->child(2)->gameObject();
  EXPECT_TRUE(introduction->activeInHierarchy());
  auto* preview = engine_->find("HerdLens")->getComponent<engine::Camera>();
  EXPECT_TRUE(preview->isActiveAndEnabled()) << "the herd's picture during the briefing";
  tap("OkButton");
  engine_->runFrame();
  EXPECT_FALSE(introduction->activeSelf());
  EXPECT_FALSE(GamePlay_GUI_Handler::Camcheck) << "consumed by the spawner";
  // Switched on again by hand: with the flag already used up, the spawner must not hide it a
  // second time.
  introduction->setActive(true);
  engine_->runFrames(3);
  EXPECT_TRUE(introduction->activeSelf()) << "hidden once, not every frame";
}

}  // namespace
}  // namespace game
