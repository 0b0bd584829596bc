/*
 * Tests how the play interface leaves or suspends a level: pause and resume, the two kinds of
 * restart, the next button and the way home. Most tests tap real buttons and then check the time
 * scale, banners, sound, kill counter, logged events and active scene. Scene loads take effect at
 * the end of a frame, so a tap shows the new scene at once, while an operation called directly
 * needs a frame after it. Event names end in the level number counted from one, so level 5 logs
 * "_6".
 */
#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/time.h"
#include "gui_fixture.h"
#include "hud/success_Panel.h"
#include "menus/MM_Script.h"
#include "state/Global_Scripts.h"
#include "ui/image.h"
#include "wildlife/DamageManager.h"

namespace game::testing {
namespace {

using Events = std::vector<std::string>;

class NavigationTest : public GuiTest {
 protected:
  // Discards the level's start event, so later checks see just what the test itself caused.
  void playLevel(int level) {
    startLevel(level);
    tap(scene.ok);
    takeEvents();
  }
  // Wins the level and waits until the success panel takes taps.
  void winAndWaitForButtons() {
    for (int i = 0; i < kTarget; ++i) killAnimal();
    // The success panel opens 2 game seconds after the winning kill; 2.1 leaves a margin.
    runGameSeconds(2.1);
    ASSERT_TRUE(gui().successPanel->activeSelf());
    // Waits in real time because the open panel slows game time to a thousandth. The buttons stay
    // locked for the waiting and locked periods together.
    runRealSeconds(success_Panel::kWaitingSeconds + success_Panel::kLockedSeconds + 0.1);
    takeEvents();
  }
  float bar() { return gui().loadingimage->fillAmount(); }
  bool inMenu() { return engine.scenes().activeName() == "MainMenu"; }
};

TEST_F(NavigationTest, PauseFreezesTheLevelAndResumePlaysOnAtNormalSpeed) {
  playLevel(5);
  // The briefing's half speed is still in force after OK. Resume therefore sets normal speed and
  // does not bring back the speed from before the pause.
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

  tap(scene.pause);
  EXPECT_TRUE(gui().pausedPanel->activeSelf());
  EXPECT_FALSE(gui().ControlsCanvas->activeSelf());
  EXPECT_FALSE(gui().GameplayBanner->activeSelf());
  EXPECT_TRUE(gui().PauseBanner->activeSelf());
  EXPECT_FALSE(Global_Scripts::GameStarted);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  EXPECT_FALSE(engine::Audio::paused()) << "sound plays on under the pause panel";

  tap(scene.resume);
  EXPECT_FALSE(gui().pausedPanel->activeSelf());
  EXPECT_TRUE(gui().ControlsCanvas->activeSelf());
  EXPECT_TRUE(gui().GameplayBanner->activeSelf());
  EXPECT_FALSE(gui().PauseBanner->activeSelf());
  EXPECT_TRUE(Global_Scripts::GameStarted);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(takeEvents(), (Events{"GP_Pause_6", "GP_Resume_6"}));
}

TEST_F(NavigationTest, RestartFromTheFailurePanelRunsTheBarWithTheSoundHeldThenReloads) {
  playLevel(3);
  // Two kills of the three needed leave the counter at 2 without winning, so its reset to 0 can be
  // seen.
  killAnimal();
  killAnimal();
  gui().Level_Failed();
  takeEvents();
  // Refers to the handler of the first scene; it turns empty when that object is destroyed, which
  // is checked after the reload.
  const engine::Ref<GamePlay_GUI_Handler> first = scene.gui;

  tap(scene.failRestart);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(gui().failedPanel->activeSelf());
  EXPECT_TRUE(gui().loadingPanel->activeSelf());
  EXPECT_FALSE(gui().GameplayBanner->activeSelf() || gui().FailBanner->activeSelf() ||
               gui().SuccessBanner->activeSelf() || gui().PauseBanner->activeSelf());
  EXPECT_TRUE(gui().loading);
  EXPECT_EQ(DamageManager::KilledAnimal, 0);
  EXPECT_TRUE(engine::Audio::paused());
  EXPECT_EQ(takeEvents(), Events{"GP_Pause_Restart_4"});

  // The waits add up to 2.0, 3.9, 4.1, 4.4 and 4.6 s. The bar fills at 4 s and the scene reloads
  // at 4.5 s, so the checks fall on both sides of each moment.
  runGameSeconds(2.0);
  // One frame adds about 0.004 to the bar, so the tolerance covers the frame by which a wait can
  // overshoot.
  EXPECT_NEAR(bar(), 0.5f, 0.01f) << "a quarter of the bar per second";
  runGameSeconds(1.9);
  EXPECT_TRUE(gui().loading);
  EXPECT_LT(bar(), 1.0f);
  EXPECT_TRUE(engine::Audio::paused());

  runGameSeconds(0.2);
  EXPECT_FALSE(gui().loading);
  EXPECT_FLOAT_EQ(bar(), 1.0f) << "full, held for half a second";
  EXPECT_TRUE(engine::Audio::paused());
  runGameSeconds(0.3);
  EXPECT_EQ(builds, 1) << "no reload before 4 s + 0.5 s";
  EXPECT_TRUE(engine::Audio::paused());

  runGameSeconds(0.2);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(first) << "the old scene is gone";
  EXPECT_TRUE(GamePlay_GUI_Handler::instance == scene.gui.get());
  // The sound held during the bar is released with the reload; otherwise the new attempt would be
  // silent.
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_EQ(DamageManager::KilledAnimal, 0);
  EXPECT_EQ(engine.scenes().activeName(), "Game_Play");
}

TEST_F(NavigationTest, RestartWithNoPanelUpStillRunsTheBarAndReloads) {
  playLevel(3);
  // Called directly, as there is no open panel with a restart button to tap.
  gui().OnTapRestart();
  EXPECT_FALSE(gui().loadingPanel->activeSelf());
  EXPECT_TRUE(gui().GameplayBanner->activeSelf()) << "the banners stay as they are";
  runGameSeconds(4.6);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(NavigationTest, LeavingDuringTheRestartBarGivesTheSoundBack) {
  playLevel(3);
  tap(scene.pause);
  tap(scene.pauseRestart);
  runGameSeconds(1.0);
  ASSERT_TRUE(engine::Audio::paused());
  gui().OnTapHome();
  // The switch to the menu happens at the end of a frame, so one has to run before the scene is
  // checked.
  engine.runFrame();
  EXPECT_TRUE(inMenu());
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(NavigationTest, NextLoadsTheMenuAndTellsItWhatToOpen) {
  struct Case {
    int level;
    bool win;
    bool nextLevel;
    bool nextGun;
    int killsAfter;
  };
  const Case cases[] = {
      {0, true, true, true, 0},      // after the first level: the rifle shop
      {5, true, true, false, 0},     // any other level: the level list
      {40, false, false, false, 3},  // past the last level: the main panel, counter kept
  };
  for (const Case& c : cases) {
    // These flags are static and survive scene loads, so a true from the row before would hide a
    // missing write in this one.
    MM_Script::NextLevel = MM_Script::NextGun = false;
    playLevel(c.level);
    if (c.win) {
      winAndWaitForButtons();
    } else {
      // Level 40 has no kill target and cannot be won, so the counter and the panel are set by
      // hand. The panel still locks its buttons on opening, hence the same wait.
      DamageManager::KilledAnimal = kTarget;
      gui().successPanel->setActive(true);
      runRealSeconds(success_Panel::kWaitingSeconds + success_Panel::kLockedSeconds + 0.1);
    }
    tap(scene.next);
    EXPECT_TRUE(inMenu()) << c.level;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << c.level;
    EXPECT_EQ(MM_Script::NextLevel, c.nextLevel) << c.level;
    EXPECT_EQ(MM_Script::NextGun, c.nextGun) << c.level;
    EXPECT_EQ(DamageManager::KilledAnimal, c.killsAfter) << c.level;
    EXPECT_EQ(takeEvents(), Events{"GP_Success_Next_" + std::to_string(c.level + 1)}) << c.level;
  }
}

TEST_F(NavigationTest, HomeFromAnyPanelLoadsTheMenuAtNormalSpeedWithNoKills) {
  enum class Panel { Pause, Failure, Success };
  struct Case {
    const char* what;
    Panel panel;
    // Points to a member of PlayScene and not to a button, because each row rebuilds the scene and
    // must find the button in the new one.
    engine::Ref<engine::Button> PlayScene::*home;
  };
  const Case cases[] = {
      {"pause", Panel::Pause, &PlayScene::pauseHome},
      {"failure", Panel::Failure, &PlayScene::failHome},
      {"success", Panel::Success, &PlayScene::successHome},
  };
  for (const Case& c : cases) {
    playLevel(8);
    // One kill makes the counter nonzero, so the reset to 0 is visible from the pause and failure
    // panels too.
    killAnimal();
    switch (c.panel) {
      case Panel::Pause:
        tap(scene.pause);
        break;
      case Panel::Failure:
        gui().Level_Failed();
        break;
      case Panel::Success:
        winAndWaitForButtons();
        break;
    }
    takeEvents();
    tap(scene.*c.home);
    EXPECT_TRUE(inMenu()) << c.what;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
    EXPECT_EQ(DamageManager::KilledAnimal, 0) << c.what;
    EXPECT_FALSE(MM_Script::NextLevel) << c.what;
    // The three home buttons share one operation, so the event has the same name whichever panel
    // it came from.
    EXPECT_EQ(takeEvents(), Events{"GP_Pause_Home_9"}) << c.what;
  }
}

TEST_F(NavigationTest, LeavingHidesEveryBannerBeforeTheSceneGoes) {
  using Op = void (GamePlay_GUI_Handler::*)();
  const Op ops[] = {&GamePlay_GUI_Handler::OnTapNext, &GamePlay_GUI_Handler::OnTapHome,
                    &GamePlay_GUI_Handler::OnTapRestart_Success};
  for (Op op : ops) {
    playLevel(2);
    // Switches on the three banners that start hidden, so that each of the four has to be turned
    // off by the operation.
    gui().SuccessBanner->setActive(true);
    gui().FailBanner->setActive(true);
    gui().PauseBanner->setActive(true);
    (gui().*op)();
    // Checked before any frame runs, while the old scene and its banners still exist.
    EXPECT_FALSE(gui().GameplayBanner->activeSelf() || gui().SuccessBanner->activeSelf() ||
                 gui().FailBanner->activeSelf() || gui().PauseBanner->activeSelf());
    engine.runFrame();
  }
}

TEST_F(NavigationTest, RestartFromTheSuccessPanelReloadsAtOnce) {
  playLevel(6);
  winAndWaitForButtons();
  tap(scene.successRestart);
  EXPECT_EQ(builds, 2) << "reloaded at the end of the tap's frame";
  EXPECT_EQ(engine.scenes().activeName(), "Game_Play");
  EXPECT_EQ(DamageManager::KilledAnimal, 0);
  EXPECT_EQ(takeEvents(), Events{"GP_Success_Restart_7"});
  // The tap's frame has loaded the scene; the new handler starts in this one and sets the
  // briefing's time scale.
  engine.runFrame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the new attempt's briefing";
  EXPECT_EQ(gui().loadingimage->fillAmount(), 0.0f) << "no loading bar";
}

}  // namespace
}  // namespace game::testing
