/*
 * Checks that ObjectiveHandler shows the chosen player set at startup and counts kills against the
 * current objective. The selection is read from preferences, so that test gives its engine a store
 * in a temporary folder and writes the value before the tracker is created. The kill tests set the
 * level, progress and counters by hand and call EnemyKilled directly, without running frames.
 */
#include "wildlife/ObjectiveHandler.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "render/skinned_mesh_renderer.h"

namespace game {
namespace {

using engine::GameObject;

class ObjectiveHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StaticReset::resetAll();
    // mkdtemp replaces the six X's in place, so the path is stored in `dir_` only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "objectives-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    engine::StaticReset::resetAll();
    // The engines are local to the test bodies, so a preference store is already gone when its
    // folder is deleted.
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// A player set: a body with a skinned mesh, a second child and a third one that is shown.
GameObject* playerSet(engine::Engine& engine, const std::string& name) {
  // The tests find the children by index, so the order of creation matters: body 0, rifle 1, extra
  // 2. The set starts inactive, so a set found active was switched on by the tracker.
  GameObject* set = engine.createObject(name);
  engine.createObject("body", set->transform())->addComponent<engine::SkinnedMeshRenderer>();
  engine.createObject("rifle", set->transform());
  engine.createObject("extra", set->transform());
  set->setActive(false);
  return set;
}

TEST_F(ObjectiveHandlerTest, SelectionShowsItsPlayerSetWhenCreated) {
  struct Case {
    int selection;
    bool first;
    bool second;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    // A folder for each selection keeps the value saved in one round from being read in the next.
    engine.addSystem<engine::PrefStore>(dir_ / std::to_string(c.selection));
    engine::Prefs::setInt("Selection", c.selection);
    ObjectiveHandler* tracker;
    GameObject* sets[2];
    {
      // The sets and levels are assigned after addComponent, yet startup must see them. No frame
      // is run, so the startup work has to happen by the time this scope closes.
      engine::Engine::BuildScope build(engine);
      sets[0] = playerSet(engine, "players");
      sets[1] = playerSet(engine, "players1");
      tracker = engine.createObject("objectives")->addComponent<ObjectiveHandler>();
      tracker->players = sets[0];
      tracker->players1 = sets[1];
      tracker->AllObjectives = {Level{"a", {}}, Level{"b", {Objective{ObjectiveTypes::Rescue}}}};
    }
    const bool shown[2] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
      engine::Transform* root = sets[i]->transform();
      EXPECT_EQ(sets[i]->activeSelf(), shown[i]) << c.selection << " set " << i;
      // With selection 0 the first set is active with its body mesh off and its third child
      // hidden, while the second set keeps the state it was built with.
      EXPECT_EQ(
          root->child(0)->gameObject()->getComponent<engine::SkinnedMeshRenderer>()->enabled(),
          !shown[i]);
      EXPECT_EQ(root->child(1)->gameObject()->activeSelf(), true);
      EXPECT_EQ(root->child(2)->gameObject()->activeSelf(), !shown[i]);
    }
    EXPECT_EQ(ObjectiveHandler::instance.get(), tracker);
    ASSERT_EQ(tracker->AllObjectivesTemp.size(), 2u);
    EXPECT_EQ(tracker->AllObjectivesTemp[1].All[0].type, ObjectiveTypes::Rescue);
  }
}

TEST_F(ObjectiveHandlerTest, KillsCountForKillObjectivesOrWhileEnemiesRemain) {
  struct Case {
    ObjectiveTypes type;
    int enemies;
    bool counted;
  };
  // A kill counts when the objective is Kill or when Enemies is not zero. The -1 case shows that
  // the test is for nonzero rather than positive, and Kill with 0 enemies takes the counter down
  // to -1.
  for (const Case& c :
       {Case{ObjectiveTypes::Kill, 3, true}, Case{ObjectiveTypes::Kill, 0, true},
        Case{ObjectiveTypes::Secure, 2, true}, Case{ObjectiveTypes::Rescue, -1, true},
        Case{ObjectiveTypes::Secure, 0, false}, Case{ObjectiveTypes::Rescue, 0, false}}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    ObjectiveHandler* tracker = engine.createObject("objectives")->addComponent<ObjectiveHandler>();
    tracker->killedEnemies = engine.createObject("label")->addComponent<engine::Text>();
    tracker->killedEnemies->setText("-");
    // Progress is 1, so the case's type is the current objective. The Secure entry before it would
    // give the wrong answer for Kill with 0 enemies if index 0 were read.
    tracker->AllObjectives = {Level{"m", {Objective{ObjectiveTypes::Secure}, Objective{c.type}}}};
    tracker->currentLevel = 0;
    tracker->Progress = 1;
    tracker->Enemies = c.enemies;
    tracker->KilledEnem = 1;
    tracker->TotalEnemies = 5;

    tracker->EnemyKilled();
    const int label = int(c.type) * 10 + c.enemies;
    EXPECT_EQ(tracker->Enemies, c.counted ? c.enemies - 1 : c.enemies) << label;
    EXPECT_EQ(tracker->KilledEnem, c.counted ? 2 : 1) << label;
    EXPECT_EQ(tracker->killedEnemies->text(), c.counted ? "2/5" : "-") << label;
  }
}

TEST_F(ObjectiveHandlerTest, KillWithoutACurrentObjectiveChangesNothing) {
  engine::Engine engine;
  ObjectiveHandler* tracker = engine.createObject("objectives")->addComponent<ObjectiveHandler>();
  tracker->Enemies = 2;
  // The pairs are a valid position, a level past the end, a progress past the end and a negative
  // level. The counters carry over between pairs, so one counted kill leaves KilledEnem at 1 and
  // Enemies at 2 - 1 = 1.
  for (auto [level, progress] :
       {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 3}, std::pair{-1, 0}}) {
    tracker->AllObjectives = {Level{"m", {Objective{ObjectiveTypes::Kill}}}};
    tracker->currentLevel = level;
    tracker->Progress = progress;
    tracker->EnemyKilled();
  }
  EXPECT_EQ(tracker->KilledEnem, 1) << "only the first pair names an objective";
  EXPECT_EQ(tracker->Enemies, 1);
}

}  // namespace
}  // namespace game
