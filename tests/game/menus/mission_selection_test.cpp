#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "anim/animator.h"
#include "level/Game_Handler.h"
#include "menu_fixture.h"
#include "menus/MM_Script.h"
#include "menus/MissionSelection.h"
#include "prefs/prefs.h"
#include "state/Global_Scripts.h"
#include "state/LevelRecords.h"
#include "state/PrefKeys.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/scale_pulse.h"
#include "ui/scroll_rect.h"
#include "ui/text.h"
#include "wildlife/DamageManager.h"

namespace game::testing {
namespace {

// The level selection of the real menu scene, opened the way the play scene's next-level
// button opens it.
class MissionSelectionTest : public MenuTest {
 protected:
  // The lists as NEXT opens them: `lastPlayed` is the level they bring into view, `played`
  // the one the player hunted last (none when negative).
  void openList(int unlocked, int lastPlayed, int played = -1) {
    engine::Prefs::setInt(PrefKeys::Unlocked, unlocked);
    Global_Scripts::LastPlayed = lastPlayed;
    if (played >= 0) LevelRecords::setLastPlayed(played);
    MM_Script::NextLevel = true;
    open("MainMenu");
  }
  MissionSelection& mission() const {
    return *object("MissionSelection")->getComponent<MissionSelection>();
  }
  engine::ScrollRect& list(int mode) const {
    return *(mode == 1 ? mission().AnimalscrollSlider : mission().DinoscrollSlider);
  }
  bool pressable(int level) const {
    return object("Level" + std::to_string(level))->getComponent<engine::Button>()->interactable();
  }
  bool locked(int level) const {
    return object("Level" + std::to_string(level))
        ->transform()
        ->child(1)
        ->gameObject()
        ->activeSelf();
  }
  bool marked(int level) const {
    return object("Level" + std::to_string(level))
        ->transform()
        ->child(2)
        ->gameObject()
        ->activeSelf();
  }
  bool lockOpening(int level) const {
    engine::GameObject* lock =
        object("Level" + std::to_string(level))->transform()->child(1)->gameObject();
    return lock->transform()->child(0)->gameObject()->getComponent<engine::Animator>()->enabled();
  }
};

TEST(MissionScrollTableTest, RowsOfTheTable) {
  struct Row {
    int lastPlayed;
    bool second;
    float end;
    double duration;
    double delay;
  };
  // Levels 3 and 23 share the end 0.08, but 7 and 27 differ (0.318 and 0.31), so the second list's
  // figures cannot be derived from the first's by subtracting 20.
  const Row rows[] = {{3, false, 0.08f, 1.0, 0.0},  {5, false, 0.216f, 1.0, 1.0},
                      {7, false, 0.318f, 1.5, 1.5}, {27, true, 0.31f, 1.5, 1.5},
                      {8, false, 0.376f, 1.5, 1.5}, {19, false, 1.0f, 3.5, 1.5},
                      {23, true, 0.08f, 1.0, 0.0},  {39, true, 1.0f, 3.5, 1.5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lastPlayed);
    const auto scroll = MissionSelection::scrollFor(row.lastPlayed);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->secondList, row.second);
    EXPECT_FLOAT_EQ(scroll->end, row.end);
    EXPECT_DOUBLE_EQ(scroll->duration, row.duration);
    EXPECT_DOUBLE_EQ(scroll->delay, row.delay);
  }
  // Levels without a row give an empty result, the first ones of each list among them, and so does
  // 40, past the last level.
  for (int none : {-1, 0, 2, 20, 21, 22, 40})
    EXPECT_FALSE(MissionSelection::scrollFor(none)) << none;
}

TEST_F(MissionSelectionTest, NewlyOpenedLevelScrollsThenUnlocksAfterItsAnimation) {
  // Level 7 was just won for the first time.
  openList(8, 8, 7);
  engine::ScrollRect& first = list(1);
  runSeconds(1.4);
  EXPECT_FLOAT_EQ(first.horizontalNormalizedPosition(), 0.0f) << "still in its 1.5 s delay";
  runSeconds(1.4);
  EXPECT_GT(first.horizontalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(pressable(0)) << "nothing is pressable while the list moves";
  runSeconds(0.3);
  EXPECT_NEAR(first.horizontalNormalizedPosition(), 0.376f, 1e-4f);
  EXPECT_TRUE(locked(8));
  EXPECT_TRUE(lockOpening(8));
  EXPECT_FALSE(locked(7));
  EXPECT_FALSE(pressable(8));
  // The lock opens for 3 s after the scroll ended (at 3.0 s).
  runSeconds(2.7);
  EXPECT_FALSE(pressable(8));
  runSeconds(0.4);
  for (int level = 0; level <= 8; ++level) EXPECT_TRUE(pressable(level)) << level;
  EXPECT_FALSE(pressable(9));
  EXPECT_TRUE(locked(9));
  EXPECT_FALSE(locked(8));
  // The ring is on the level just played; the newly opened one pulses.
  EXPECT_TRUE(marked(7));
  EXPECT_FALSE(marked(8));
  EXPECT_TRUE(object("Level8")->getComponent<engine::ScalePulse>()->enabled());
}

TEST_F(MissionSelectionTest, ReplayedLevelUnlocksWithoutThePause) {
  // An older level won again: the last played level lies below the highest open one.
  openList(6, 3, 2);
  runSeconds(1.05);
  EXPECT_NEAR(list(1).horizontalNormalizedPosition(), 0.08f, 1e-4f);
  for (int level = 0; level <= 6; ++level) EXPECT_TRUE(pressable(level)) << level;
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(3));
}

TEST_F(MissionSelectionTest, EdgesOfTheLastPlayedLevel) {
  // 21 shows the second list without scrolling, and the lock display follows at once.
  openList(22, 21, 20);
  runSeconds(0.1);
  EXPECT_FLOAT_EQ(list(2).horizontalNormalizedPosition(), 0.0f);
  EXPECT_TRUE(pressable(22));
  EXPECT_TRUE(locked(23));
  EXPECT_TRUE(marked(20));

  // 40 (after the last level) refreshes nothing; the next opening of the screen cuts it to 39.
  Global_Scripts::LastPlayed = 40;
  engine::Prefs::setInt(PrefKeys::Unlocked, 25);
  mission().AssignSlidervalues();
  runSeconds(4.0);
  EXPECT_TRUE(locked(23)) << "no lock display for 40";
  EXPECT_FLOAT_EQ(list(2).horizontalNormalizedPosition(), 0.0f);
  object("LevelSelection")->setActive(false);
  object("LevelSelection")->setActive(true);
  EXPECT_EQ(Global_Scripts::LastPlayed, 39);
}

TEST_F(MissionSelectionTest, ModeTwoOpensOnlyAfterModeOne) {
  struct Case {
    int unlocked;
    bool opens;
  };
  // 19 and 20 are the two sides of the threshold for mode two.
  for (const Case& c : {Case{19, false}, Case{20, true}}) {
    SCOPED_TRACE(c.unlocked);
    engine::Prefs::setInt(PrefKeys::Unlocked, c.unlocked);
    open("MainMenu");
    ASSERT_TRUE(tap("PlayButton"));
    ASSERT_TRUE(tap("Mode2Button"));
    EXPECT_EQ(shown("MasageText"), !c.opens);
    EXPECT_EQ(shown("AdsLoadingPanel"), c.opens);
    EXPECT_EQ(interactive("Mode2Button"), c.opens);
    // 3.9 s and then 0.2 s bracket the change that comes about four seconds after the tap, for the
    // refusal message and the loading panel alike.
    runSeconds(3.9);
    EXPECT_FALSE(shown("Mode2Levels"));
    runSeconds(0.2);
    EXPECT_FALSE(shown("MasageText"));
    EXPECT_FALSE(shown("AdsLoadingPanel"));
    EXPECT_EQ(shown("Mode2Levels"), c.opens);
    EXPECT_EQ(shown("ModeSelection"), !c.opens);
    EXPECT_EQ(interactive("Mode2Button"), !c.opens) << "back on, or gone with the mode choice";
  }
}

TEST_F(MissionSelectionTest, ChosenGroundAndLevelReachThePlayScene) {
  VantrelAdsManager::AnalyticsReady = true;
  engine::Analytics::setCollectionEnabled(true);
  const std::size_t eventsBefore = engine::Analytics::events().size();
  engine::Prefs::setInt(PrefKeys::Unlocked, 2);
  open("MainMenu");
  ASSERT_TRUE(tap("PlayButton"));
  ASSERT_TRUE(tap("SnowButton"));
  EXPECT_TRUE(Game_Handler::Snow);
  ASSERT_TRUE(tap("Mode1Button"));
  runSeconds(4.1);
  ASSERT_TRUE(shown("Mode1Levels"));
  // The open level is the one to show: its lock opens for 3 s first.
  EXPECT_FALSE(tap("Level2"));
  runSeconds(3.1);
  EXPECT_FALSE(tap("Level3")) << "above the highest open level";
  ASSERT_TRUE(tap("Level2"));
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 2);
  EXPECT_TRUE(shown("loadingPanel"));
  // A second press while the load is under way changes nothing.
  mission().SelectLevel(1);
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 2);
  std::string figure;
  while (activeScene() == "MainMenu") {
    // Read before the frame runs, so the last figure survives when the scene and its label go.
    figure = object("loadingText")->getComponent<engine::Text>()->text();
    engine->runFrame();
    ASSERT_LT(engine->time().gameTime, 30.0);
  }
  EXPECT_EQ(figure, "<size=15>100</size>");
  EXPECT_EQ(activeScene(), "Game_Play");
  EXPECT_TRUE(Game_Handler::Snow);
  const auto& events = engine::Analytics::events();
  std::vector<std::string> menuEvents;
  // Only events after the starting count matter, and those beginning with "Level_" are left out.
  // "Select_Level_3" stays, because the prefix is tested at position 0.
  for (std::size_t i = eventsBefore; i < events.size(); ++i) {
    if (events[i].rfind("Level_", 0) != 0) menuEvents.push_back(events[i]);
  }
  // Level index 2 is logged as 3: the event counts levels from one. The ignored second choice adds
  // no event.
  EXPECT_EQ(menuEvents, (std::vector<std::string>{"Select_Environment_Sel", "Mode_Selected_1",
                                                  "Select_Level_3"}));
}

TEST_F(MissionSelectionTest, TheRingMarksOnlyTheLevelPlayedLastClearOfTheCaption) {
  // A first start: level 1 opens, but nothing was played yet.
  openList(0, -1);
  runSeconds(3.1);
  ASSERT_TRUE(pressable(0));
  EXPECT_FALSE(marked(0));
  ASSERT_TRUE(tap("Level0"));
  // Back from the hunt: now level 1 is the one played last, wherever the list looks.
  openList(3, 3);
  runSeconds(4.0);
  EXPECT_TRUE(marked(0));
  for (int level = 1; level < 40; ++level) EXPECT_FALSE(marked(level)) << level;

  // On the card, the ring, its tag, the caption and the stars each keep their own place.
  engine::Transform* card = object("Level0")->transform();
  const auto area = [card](const char* path) {
    return card->find(path)->gameObject()->getComponent<engine::RectTransform>()->screenRect();
  };
  const auto apart = [](engine::Rect a, engine::Rect b) {
    return a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y ||
           b.max().y <= a.min().y;
  };
  const engine::Rect caption = area("Caption");
  const engine::Rect ring = area("Ring");
  const engine::Rect tag = area("Tag");
  const engine::Rect stars = area("Stars");
  EXPECT_TRUE(apart(caption, ring));
  EXPECT_TRUE(apart(caption, stars));
  EXPECT_TRUE(apart(ring, stars));
  EXPECT_TRUE(apart(ring, tag));
  EXPECT_TRUE(apart(stars, tag));
}

TEST_F(MissionSelectionTest, ArrowsShowThatTheListScrollsAndPageIt) {
  openList(19, 0);
  runSeconds(3.1);
  engine::ScrollRect& first = list(1);
  EXPECT_FLOAT_EQ(first.horizontalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(shown("ScrollLeft"));
  ASSERT_TRUE(shown("ScrollRight")) << "more levels lie to the right";
  ASSERT_TRUE(tap("ScrollRight"));
  engine->runFrame();
  EXPECT_GT(first.horizontalNormalizedPosition(), 0.0f);
  EXPECT_TRUE(shown("ScrollLeft"));
  while (shown("ScrollRight")) {
    ASSERT_TRUE(tap("ScrollRight"));
    engine->runFrame();
    ASSERT_LT(engine->time().gameTime, 60.0);
  }
  EXPECT_FLOAT_EQ(first.horizontalNormalizedPosition(), 1.0f) << "the arrow goes at the end";
  ASSERT_TRUE(tap("ScrollLeft"));
  engine->runFrame();
  EXPECT_TRUE(shown("ScrollRight"));
}

TEST_F(MissionSelectionTest, AWonLevelShowsItsBestStarsWhichOnlyRise) {
  const auto earned = [this](int level) {
    engine::Transform* stars = object("Level" + std::to_string(level))->transform()->find("Stars");
    if (!stars->gameObject()->activeInHierarchy()) return -1;
    int gold = 0;
    for (std::size_t i = 0; i < stars->childCount(); ++i) {
      const auto* star = stars->child(i)->gameObject()->getComponent<engine::Image>();
      if (star->color == MissionSelection::kEarnedStar) ++gold;
    }
    return gold;
  };
  // Level 2 won with body shots only, in the real play scene.
  engine::Prefs::setInt(PrefKeys::Unlocked, 1);
  openLevel(1);
  ASSERT_TRUE(tap("OkButton"));
  for (engine::GameObject* animal : engine->findAllWithTag("Enemy")) {
    animal->getComponent<DamageManager>()->ApplyDamage(1000, {0, 0, 0}, 80.0f, 2);
    engine->runFrame();
  }
  for (int frame = 0; frame < 600 && !shown("successPanel"); ++frame) engine->runFrame();
  ASSERT_TRUE(shown("successPanel"));
  EXPECT_EQ(engine::Prefs::getInt("Stars2"), 2);

  openList(2, 2);
  runSeconds(4.0);
  EXPECT_EQ(earned(1), 2);
  EXPECT_EQ(earned(0), -1) << "never won: no stars";
  EXPECT_EQ(earned(2), -1);

  // A three-star best stays when a later win earns fewer.
  engine::Prefs::setInt("Stars2", 3);
  LevelRecords::recordWin(1, 2);
  openList(2, 2);
  EXPECT_EQ(earned(1), 3);
}

}  // namespace
}  // namespace game::testing
