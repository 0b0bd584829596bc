/*
 * Checks that the registered scenes agree with the indices and names in `SceneList`. Each index
 * from 0 to 5 is loaded in turn, with a frame run before the active scene is read.
 */
#include "scenes/build_list.h"

#include <memory>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "state/SceneList.h"

namespace game {
namespace {

TEST(BuildListTest, EveryIndexAndNameTheGameLoadsHasAScene) {
  engine::Engine engine(std::make_unique<engine::FixedClock>());
  registerScenes(engine.scenes());
  engine::SceneManager& scenes = engine.scenes();

  EXPECT_EQ(scenes.sceneCount(), 6);
  EXPECT_EQ(scenes.nameOf(SceneList::kStart), "Start");
  EXPECT_EQ(scenes.indexOf("MainMenu"), 1);
  EXPECT_EQ(scenes.indexOf("Game_Play"), 2);
  for (int index = 0; index <= 5; ++index) {
    ASSERT_TRUE(scenes.load(index)) << index;
    engine.runFrame();
    EXPECT_EQ(scenes.activeIndex(), index);
  }
  EXPECT_TRUE(scenes.load("MainMenu"));
  engine.runFrame();
  EXPECT_EQ(scenes.activeName(), "MainMenu");
}

TEST(BuildListTest, PlayIndicesShareThePlayScene) {
  // Indices 3 to 5 have the Play kind but names of their own, so loading "Game_Play" by name leads
  // to index 2 alone.
  for (int index = 3; index <= 5; ++index) {
    EXPECT_EQ(SceneList::kBuildList[std::size_t(index)].kind, SceneList::Kind::Play);
    EXPECT_NE(SceneList::kBuildList[std::size_t(index)].name, SceneList::kGamePlayName);
  }
  EXPECT_EQ(SceneList::kBuildList[SceneList::kGamePlay].name, "Game_Play");
  EXPECT_EQ(SceneList::kBuildList[SceneList::kMainMenu].kind, SceneList::Kind::MainMenu);
}

}  // namespace
}  // namespace game
