/*
 * Checks what the main menu shows, stores, logs and opens, by loading scenes in the fixture's
 * engine and then tapping widgets by name or calling MM_Script directly. Preferences and
 * MM_Script's static flags are written before the menu scene is opened, since its opening panel
 * and current level follow from them. Recorded links and analytics events outlive a single scene,
 * so a test clears them, remembers their count or compares only the tail. Loops over scenes or
 * cases reuse one engine, so state a case depends on is set again in each pass.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "audio/audio_source.h"
#include "menu_fixture.h"
#include "menus/MM_Script.h"
#include "menus/MenuData.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav/nav_system.h"
#include "prefs/prefs.h"
#include "services/link_opener.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"
#include "ui/text.h"

namespace game::testing {
namespace {

class MainMenuTest : public MenuTest {
 protected:
  std::string text(std::string_view name) const {
    engine::GameObject* label = object(name);
    return label ? label->getComponent<engine::Text>()->text() : std::string("<none>");
  }
};

TEST_F(MainMenuTest, OpeningPanelFollowsWhatThePlaySceneLeft) {
  struct Case {
    const char* name;
    bool nextLevel;
    bool nextGun;
    int unlocked;
    const char* opens;
    bool overlay;  // the interstitial's overlay of a return to the menu
  };
  // Next after level 5, next after level 0, home, and next with "Unlocked" exactly 20.
  const Case cases[] = {{"first start", false, false, 0, "MainMenuPanel", true},
                        {"next after level 5", true, false, 6, "Mode1Levels", false},
                        {"next after level 0", true, true, 1, "WeaponSelection", false},
                        {"home", false, false, 6, "MainMenuPanel", true},
                        {"next at 20", true, false, 20, "Mode2Levels", false}};
  // The ad manager comes with the start scene and stays.
  open("Start");
  // The rows differ only in the two flags and the unlocked count. With NextLevel set, 6 unlocked
  // levels open Mode1Levels and 20 open Mode2Levels, while NextGun set as well puts
  // WeaponSelection first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::setInt(PrefKeys::Unlocked, c.unlocked);
    MM_Script::NextLevel = c.nextLevel;
    MM_Script::NextGun = c.nextGun;
    MM_Script::isBack = true;
    open("MainMenu");
    const std::string panels[] = {"MainMenuPanel", "Mode1Levels", "Mode2Levels", "WeaponSelection"};
    // Checks all four panels, so a second panel left open behind the expected one fails too.
    for (const std::string& panel : panels) EXPECT_EQ(shown(panel), panel == c.opens) << panel;
    EXPECT_EQ(shown("ModeSelection"), false);
    EXPECT_EQ(shown("LoadingFPSDesider"), c.overlay);
    // Opening the menu uses up both flags, even in the rows that set them, so a later visit does
    // not repeat the jump.
    EXPECT_FALSE(MM_Script::NextLevel);
    EXPECT_FALSE(MM_Script::NextGun);
  }
}

TEST_F(MainMenuTest, PlayOpensTheModeChoiceAndShowsTheBalance) {
  engine::Prefs::setInt(PrefKeys::Coins, 1234);
  // Stored before the scene opens, which is when CurrLevelIndex takes its value from it.
  engine::Prefs::setInt(PrefKeys::CurrentMission, 0);
  open("MainMenu");
  EXPECT_EQ(text("Cash"), "1234");
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 0);
  ASSERT_TRUE(tap("PlayButton"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("ModeSelection"));
  EXPECT_TRUE(shown("EnvironmentPanel"));
  // Back from the mode choice is the main menu again.
  ASSERT_TRUE(tap("BackMain"));
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("LevelSelection"));
}

TEST_F(MainMenuTest, PrivacyExitAndLinks) {
  VantrelAdsManager::AnalyticsReady = true;
  engine::Analytics::setCollectionEnabled(true);
  // The links are later compared as one whole list, so anything recorded earlier would break the
  // match.
  engine::LinkOpener::clearRecorded();
  open("MainMenu");
  ASSERT_TRUE(tap("RateButton"));
  ASSERT_TRUE(tap("MoreButton"));
  ASSERT_TRUE(tap("PrivacyButton"));
  EXPECT_TRUE(shown("PrivacySubPanel"));
  for (const char* button :
       {"PlayButton", "RateButton", "MoreButton", "PrivacyButton", "ExitButton"})
    EXPECT_FALSE(shown(button)) << button;
  ASSERT_TRUE(tap("PrivacyPageButton"));
  ASSERT_TRUE(tap("PrivacyCloseButton"));
  EXPECT_FALSE(shown("PrivacySubPanel"));
  EXPECT_TRUE(shown("ExitButton"));
  const MenuData& data = MenuData::get();
  // The order is that of the taps: rate, more games, then the page behind the privacy panel.
  EXPECT_EQ(engine::LinkOpener::recorded(),
            (std::vector<std::string>{data.rateUrl, data.moreGamesUrl, data.privacyPolicyUrl}));

  ASSERT_TRUE(tap("ExitButton"));
  ASSERT_TRUE(tap("ExitNoButton"));
  EXPECT_FALSE(shown("ExitPanel"));
  // Checked between the two answers, so that the request seen at the end can only come from Yes.
  EXPECT_FALSE(engine->quitRequested());
  ASSERT_TRUE(tap("ExitButton"));
  ASSERT_TRUE(tap("ExitYesButton"));
  EXPECT_TRUE(engine->quitRequested());
  // Exit_Yes is logged before the game quits.
  const auto& events = engine::Analytics::events();
  // Stepping six back from the end needs at least six events. Comparing just that tail ignores
  // what opening the menu logged, and still shows that the privacy taps between More and Exit log
  // nothing.
  ASSERT_GE(events.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 6, events.end()),
            (std::vector<std::string>{"Rate", "More", "Exit", "Exit_No", "Exit", "Exit_Yes"}));
}

// The operations the main menu's own widgets do not carry, each from the main menu as it
// opens: what it shows and hides, whether it clicks, the event it logs and what it stores.
TEST_F(MainMenuTest, OperationsOfTheMenuController) {
  struct Case {
    const char* name;
    void (MM_Script::*operation)();
    bool fromList;  // pressed while the level selection shows instead of the main menu
    bool mainShown;
    bool levelsShown;
    bool loadingShown;
    bool clicks;
    const char* event;  // empty: none
  };
  const Case cases[] = {
      {"OnPlayButtonClicked", &MM_Script::OnPlayButtonClicked, false, false, true, false, true, ""},
      {"Play", &MM_Script::Play, false, true, false, true, false, "Play"},
      {"SelectBtton", &MM_Script::SelectBtton, false, false, true, false, false, ""},
      {"OnBackToMain", &MM_Script::OnBackToMain, true, true, false, false, true,
       "Select_Level_Back"},
      {"Back", &MM_Script::Back, true, true, false, false, false, ""},
      {"Backtolevels", &MM_Script::Backtolevels, false, true, false, false, false, "Weapon_Back"},
      {"ChangePlayer", &MM_Script::ChangePlayer, false, false, false, false, true, ""},
      {"OnOkay", &MM_Script::OnOkay, true, true, true, false, true, ""},
      {"OnReset", &MM_Script::OnReset, false, true, false, false, true, ""},
  };
  VantrelAdsManager::AnalyticsReady = true;
  engine::Analytics::setCollectionEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both stored values are non-zero, so a row that writes 0 can be told from one that leaves
    // them alone: 4 becomes 0 only for OnReset, 7 only for the two play operations.
    engine::Prefs::setInt(PrefKeys::CurrentMission, 4);
    engine::Prefs::setInt(PrefKeys::Selection, 7);
    open("MainMenu");
    // Taken after the scene has opened, so each row works on the controller of the menu just
    // loaded.
    MM_Script& menu = *MM_Script::instance;
    // Sets the panels by hand instead of tapping, which keeps clicks and events of the way there
    // out of the row.
    if (c.fromList) {
      menu.MainMenuPanel->setActive(false);
      menu.LevelSelection->setActive(true);
    }
    auto* click = object("ButtonClickSound")->getComponent<engine::AudioSource>();
    // Silenced first, so that isPlaying() afterwards tells whether the operation itself clicked.
    click->stop();
    // The event list keeps growing over the rows. Its length here marks where this operation's own
    // events begin.
    const std::size_t eventsBefore = engine::Analytics::events().size();
    (menu.*c.operation)();
    EXPECT_EQ(shown("MainMenuPanel"), c.mainShown);
    EXPECT_EQ(shown("LevelSelection"), c.levelsShown);
    EXPECT_EQ(shown("loading"), c.loadingShown);
    EXPECT_EQ(click->isPlaying(), c.clicks);
    const auto& events = engine::Analytics::events();
    const std::vector<std::string> logged(events.begin() + std::ptrdiff_t(eventsBefore),
                                          events.end());
    EXPECT_EQ(logged, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // The play buttons store `index` (0); the reset starts again from the first level.
    const bool plays =
        c.operation == &MM_Script::OnPlayButtonClicked || c.operation == &MM_Script::SelectBtton;
    EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Selection), plays ? 0 : 7);
    const bool resets = c.operation == &MM_Script::OnReset;
    EXPECT_EQ(engine::Prefs::getInt(PrefKeys::CurrentMission), resets ? 0 : 4);
    EXPECT_EQ(Global_Scripts::CurrLevelIndex, resets ? 0 : 4);
  }
  // Wheel opens the menu scene afresh, at its main panel.
  open("MainMenu");
  // ChangePlayer hides the main panel, as its row above shows, so seeing the panel again proves
  // that Wheel reloaded the scene.
  MM_Script::instance->ChangePlayer();
  MM_Script::instance->Wheel();
  engine->runFrames(2);
  EXPECT_EQ(engine->scenes().activeIndex(), 1);
  EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(MainMenuTest, LoaderCountsToAFullBarBeforeThePlaySceneActivates) {
  engine::Prefs::setInt(PrefKeys::Unlocked, 3);
  open("MainMenu");
  ASSERT_TRUE(tap("PlayButton"));
  // The quick start plays the highest open level through the menu's own loader.
  ASSERT_TRUE(tap("StartButton"));
  EXPECT_TRUE(shown("loading"));
  std::vector<int> shownFigures;
  // Samples the label before each frame while the menu is still active, so the last figure kept is
  // the one showing when the play scene takes over.
  while (activeScene() == "MainMenu") {
    const std::string figure = text("MenuLoadingText");
    if (!figure.empty()) {
      // The opening tag is 9 characters and the closing part 8. Testing the opening first ensures
      // the text is long enough for the subtraction below. "<size=35>42%</size>" gives 42, as stoi
      // stops at the percent sign.
      ASSERT_EQ(figure.rfind("<size=35>", 0), 0u) << figure;
      ASSERT_EQ(figure.substr(figure.size() - 8), "%</size>") << figure;
      const int value = std::stoi(figure.substr(9));
      // A figure that stands for several frames is kept once, so the sorted check below means that
      // the count strictly rises.
      if (shownFigures.empty() || shownFigures.back() != value) shownFigures.push_back(value);
    }
    engine->runFrame();
    // Ends the test if the loader stalls; 2000 frames are about 33 seconds on the 60 Hz clock.
    ASSERT_LT(engine->time().frame, 2000u);
  }
  ASSERT_FALSE(shownFigures.empty());
  EXPECT_LE(shownFigures.front(), 1);
  EXPECT_EQ(shownFigures.back(), 100);
  EXPECT_TRUE(std::is_sorted(shownFigures.begin(), shownFigures.end()));
  EXPECT_EQ(activeScene(), "Game_Play");
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 3);
}

TEST_F(MainMenuTest, TheBackdropGroundGetsNoNavigationMeshButALevelsGroundDoes) {
  auto* nav = engine->system<engine::NavSystem>();
  ASSERT_NE(nav, nullptr);
  // Meshes asked for wait to start: the test sees what each scene asks for, nothing is built.
  nav->setBuildsHeld(true);
  // The counter is static, so the test compares it with its starting value rather than with zero.
  const std::uint64_t tiles = engine::NavMeshBuilder::tilesBuilt();
  // The second visit to the menu shows that the play scene's pending mesh request does not outlast
  // that scene.
  const char* const scenes[] = {"MainMenu", "Game_Play", "MainMenu"};
  for (const char* scene : scenes) {
    open(scene);
    const bool walked = std::string_view(scene) == "Game_Play";
    EXPECT_EQ(nav->meshPending(), walked) << scene;
    EXPECT_EQ(nav->mesh(), nullptr) << scene;
  }
  EXPECT_EQ(engine::NavMeshBuilder::tilesBuilt(), tiles);
}

}  // namespace
}  // namespace game::testing
