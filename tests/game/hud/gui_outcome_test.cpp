/*
 * Plays whole attempts on the GuiTest scene and checks what a win, a failure or a restart leaves
 * behind. A usual test seeds the prefs, starts a level with playLevel(), kills animals or calls
 * the handler's callouts, runs game time past the success delay, and then compares labels, panels,
 * statics, stored prefs and analytics events. Tests with a table of cases reuse one engine and one
 * save, so each case sets again the prefs it depends on. Event names carry the level number
 * counted from 1, so level 4 logs "Level_Started_5".
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ads/VantrelAdsManager.h"
#include "core/log.h"
#include "core/time.h"
#include "gui_fixture.h"
#include "hud/ObjectiveText.h"
#include "hud/Statement.h"
#include "hud/Timer.h"
#include "hud/success_Panel.h"
#include "level/AttemptRecord.h"
#include "menus/MM_Script.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"
#include "state/PrefKeys.h"
#include "ui/image.h"
#include "ui/text.h"
#include "wildlife/DamageManager.h"

namespace game::testing {
namespace {

using engine::Prefs;
using Events = std::vector<std::string>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Adds the two moves most tests share: entering a level past its objective, and winning it.
class OutcomeTest : public GuiTest {
 protected:
  // Starts `level` and acknowledges the objective, as a player does.
  void playLevel(int level) {
    startLevel(level);
    tap(scene.ok);
    // Throws away the events of the start, so a test's expected list begins with its own actions.
    takeEvents();
  }
  void winLevel() {
    for (int i = 0; i < kTarget; ++i) killAnimal();
    // The success panel opens after 2 s of game time, and 2.1 s carries the test past that. Once
    // open, the time scale is 0.001, so the last 0.1 s takes about 6000 frames; a wider margin
    // makes every winning test much slower.
    runGameSeconds(2.1);
  }
  std::string text(const engine::Ref<engine::Text>& label) { return label->text(); }
};

TEST_F(OutcomeTest, LevelStartsInTheBriefingWithTheStoredRifleAndEmptyRewardLines) {
  // These flags are set to the opposite of what the start should leave, so the checks below cannot
  // pass on values that were already right.
  MM_Script::isBack = false;
  GamePlay_GUI_Handler::HeadShot = GamePlay_GUI_Handler::bodyShot = false;
  GamePlay_GUI_Handler::Camcheck = true;
  Prefs::setInt(PrefKeys::SelectedGun, 2);
  startLevel(4);

  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
  // The static pointer must refer to the handler of this build.
  EXPECT_TRUE(GamePlay_GUI_Handler::instance == scene.gui.get());
  EXPECT_TRUE(GamePlay_GUI_Handler::HeadShot && GamePlay_GUI_Handler::bodyShot);
  EXPECT_FALSE(GamePlay_GUI_Handler::Camcheck);
  EXPECT_TRUE(MM_Script::isBack);
  EXPECT_TRUE(gui().ObjectivePanel->activeSelf());
  for (const auto& line : {gui().Head_Shot_text, gui().heart_Shot_text, gui().Lungs_Shot_text,
                           gui().Hunt_Reward_text, gui().TotalCash_text}) {
    // The fixture filled these lines with "authored", so an empty text proves that the handler
    // cleared them.
    EXPECT_EQ(line->text(), "");
  }
  for (const auto& hudButton : gui().UIButton) EXPECT_FALSE(hudButton->activeSelf());
  for (const auto& map : gui().MiniMapImg) {
    EXPECT_FALSE(map->getComponent<engine::Image>()->enabled());
  }
  // Kills so far over the target of the level.
  EXPECT_EQ(text(gui().HuntedAnimal), "0/3");
  EXPECT_EQ(takeEvents(), Events{"Level_Started_5"});

  tap(scene.ok);
  EXPECT_TRUE(GamePlay_GUI_Handler::Camcheck);
  EXPECT_TRUE(Global_Scripts::GameStarted);
  EXPECT_FALSE(Global_Scripts::timeOver);
  EXPECT_FALSE(gui().ObjectivePanel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the OK button leaves the time scale";
}

TEST_F(OutcomeTest, ShownRifleIsTheStoredOwnedOneAndTheKeyIsKept) {
  struct Case {
    std::int32_t stored;
    bool owned;
    int shown;
  };
  // Rifle 4 has a model of its own; numbers without a model, and rifles not owned, show the
  // starting rifle.
  const Case cases[] = {{0, true, 0},       {1, true, 1},  {4, true, 4}, {4, false, 0},
                        {kRifles, true, 0}, {-1, true, 0}, {3, false, 0}};
  for (const Case& c : cases) {
    // Ownership from the previous case would otherwise still be stored, and a case meant as not
    // owned would pass or fail by its place in the table.
    for (std::string_view key : PrefKeys::Guns) Prefs::deleteKey(key);
    // A number with no gun key, for which gunKey() gives an empty string, has nothing to mark as
    // owned.
    if (c.owned && !PrefKeys::gunKey(c.stored).empty())
      Prefs::setInt(PrefKeys::gunKey(c.stored), 1);
    Prefs::setInt(PrefKeys::SelectedGun, c.stored);
    // Reloads the play scene, so gui() refers to a fresh handler with all models active again.
    startLevel(1);
    for (int i = 0; i < kRifles; ++i) {
      const bool shown = i == c.shown;
      const auto at = std::size_t(i);
      EXPECT_EQ(gui().GunsModel[at]->activeSelf(), shown) << c.stored << " model " << i;
      EXPECT_EQ(gui().GunsBolt[at]->activeSelf(), shown) << c.stored << " bolt " << i;
      EXPECT_EQ(gui().DummyGuns[at]->activeSelf(), shown) << c.stored << " dummy " << i;
    }
    // For a stored 4 that is not owned, rifle 0 is shown but the key still reads 4: the fallback
    // changes the display, not the choice.
    EXPECT_EQ(Prefs::getInt(PrefKeys::SelectedGun), c.stored) << "the shop's choice stays stored";
  }
}

// Follows one win in order: the count, the payment at the last kill, then the unlock and the panel
// 2 s later.
TEST_F(OutcomeTest, ThirdKillWinsAndTheSuccessPanelOpensTwoGameSecondsLater) {
  Prefs::setInt(PrefKeys::Unlocked, 5);
  Prefs::setInt(PrefKeys::Coins, 1000);
  playLevel(5);

  killAnimal();
  killAnimal();
  engine.runFrame();
  EXPECT_EQ(text(gui().HuntedAnimal), "2/3");
  // Written over from elsewhere, the count reads right again by the next frame.
  gui().HuntedAnimal->setText("stale");
  engine.runFrame();
  EXPECT_EQ(text(gui().HuntedAnimal), "2/3");
  EXPECT_TRUE(Global_Scripts::GameStarted);
  EXPECT_TRUE(gui().ControlsCanvas->activeSelf());

  // No frame runs between this kill and the checks, so the win must take effect within the kill
  // itself.
  killAnimal();
  EXPECT_FALSE(Global_Scripts::GameStarted);
  EXPECT_TRUE(Global_Scripts::timeOver);
  EXPECT_FALSE(gui().ControlsCanvas->activeSelf());
  // 1000 coins before, plus the 80 of the win. The coins are stored now, while the unlock below
  // waits for the panel.
  EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), 1080) << "paid at the winning kill";
  EXPECT_EQ(text(gui().Hunt_Reward_text), "80");
  EXPECT_EQ(text(gui().TotalCash_text), "80");

  runGameSeconds(1.9);
  EXPECT_FALSE(gui().successPanel->activeSelf()) << "not before 2 s of game time";
  // Still 5: a player who leaves before the panel opens has been paid but has not unlocked the
  // next level.
  EXPECT_EQ(Prefs::getInt(PrefKeys::Unlocked), 5);
  EXPECT_EQ(text(gui().HuntedAnimal), "3/3");

  runGameSeconds(0.2);
  EXPECT_TRUE(gui().successPanel->activeSelf());
  EXPECT_FALSE(gui().GameplayBanner->activeSelf());
  EXPECT_TRUE(gui().SuccessBanner->activeSelf());
  // Play is all but frozen behind the panel, though not at 0, so game time still creeps on.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  EXPECT_EQ(Prefs::getInt(PrefKeys::Unlocked), 6);
  EXPECT_EQ(Global_Scripts::LastPlayed, 6);
  EXPECT_EQ(takeEvents(), Events{"GP_Success_6"});
}

// The stored value rises by one only when the level played equals it: level 5 with 5 stored gives
// 6, while level 3 with 6 stored leaves 6. Without this, a replay could move the frontier.
TEST_F(OutcomeTest, WinUnlocksTheNextLevelOnlyFromTheFrontier) {
  struct Case {
    int level;
    std::int32_t unlockedBefore;
    std::int32_t unlockedAfter;
  };
  const Case cases[] = {
      {5, 5, 6},     // the newest open level
      {3, 6, 6},     // a replay below it unlocks nothing
      {19, 19, 20},  // the last level of mode 1 opens mode 2
      {39, 39, 40},
  };
  for (const Case& c : cases) {
    Prefs::setInt(PrefKeys::Unlocked, c.unlockedBefore);
    // Cleared for each case, so the 80 checked below is the pay of this win alone.
    Prefs::setInt(PrefKeys::Coins, 0);
    playLevel(c.level);
    winLevel();
    EXPECT_EQ(Prefs::getInt(PrefKeys::Unlocked), c.unlockedAfter) << "level " << c.level;
    EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), 80) << "a replay still pays, level " << c.level;
  }
  EXPECT_TRUE(LevelIndex::isModeTwoOpen(20));
}

TEST_F(OutcomeTest, StarsAndRewardLinesFollowTheCalloutsOfTheAttempt) {
  using Op = void (GamePlay_GUI_Handler::*)();
  // One attempt: the callouts made before the win, and the stars, reward lines and total expected
  // after it.
  struct Case {
    const char* what;
    std::vector<Op> callouts;
    int stars;
    const char* head;
    const char* heart;
    const char* lungs;
    const char* hunt;
    std::int32_t total;
  };
  // The win pays 80 and gives 2 stars; a head, brain, heart or lungs callout gives the third. A
  // body callout adds 50 to the hunt line (80 + 50 = 130) and no star. Head (100) and brain (200)
  // add up on one line, so both make 300, and 380 in total.
  const Case cases[] = {
      {"no callout", {}, 2, "0", "0", "0", "80", 80},
      {"body only", {&GamePlay_GUI_Handler::BodyShotScore}, 2, "0", "0", "0", "130", 130},
      {"head", {&GamePlay_GUI_Handler::HeadShotScore}, 3, "100", "0", "0", "80", 180},
      {"brain", {&GamePlay_GUI_Handler::BrainShotScore}, 3, "200", "0", "0", "80", 280},
      {"heart", {&GamePlay_GUI_Handler::HeartShotScore}, 3, "0", "100", "0", "80", 180},
      {"lungs", {&GamePlay_GUI_Handler::LungsShotScore}, 3, "0", "0", "150", "80", 230},
      {"head and brain share the head line",
       {&GamePlay_GUI_Handler::HeadShotScore, &GamePlay_GUI_Handler::BrainShotScore},
       3,
       "300",
       "0",
       "0",
       "80",
       380},
  };
  for (const Case& c : cases) {
    // Starting from 0 makes the stored balance equal the attempt's total, so the two can be
    // compared directly. The totals also show that nothing is carried over from the case before.
    Prefs::setInt(PrefKeys::Coins, 0);
    playLevel(2);
    // Calls the handler's method through a member pointer, directly and without a shot.
    for (Op op : c.callouts) (gui().*op)();
    winLevel();
    EXPECT_EQ(scene.result->StarCount, c.stars) << c.what;
    EXPECT_EQ(text(gui().Head_Shot_text), c.head) << c.what;
    EXPECT_EQ(text(gui().heart_Shot_text), c.heart) << c.what;
    EXPECT_EQ(text(gui().Lungs_Shot_text), c.lungs) << c.what;
    EXPECT_EQ(text(gui().Hunt_Reward_text), c.hunt) << c.what;
    EXPECT_EQ(text(gui().TotalCash_text), std::to_string(c.total)) << c.what;
    EXPECT_EQ(AttemptRecord::purse().TotalCash, c.total) << c.what;
    EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), c.total) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(scene.result->stars[std::size_t(i)]->getComponent<engine::Image>()->enabled(),
                i < c.stars)
          << c.what << " star " << i;
    }
  }
}

// Guards against paying twice when the win test runs again after the win, through a further kill
// or a direct call.
TEST_F(OutcomeTest, WonLevelPaysOncePerAttempt) {
  Prefs::setInt(PrefKeys::Unlocked, 7);
  Prefs::setInt(PrefKeys::Coins, 500);
  playLevel(7);
  gui().HeartShotScore();
  for (int i = 0; i < kTarget; ++i) killAnimal();
  // An animal that dies in the 2 s before the success panel, and a repeated test.
  killAnimal();
  gui().Complete_level();
  // 500 before, 100 for the heart callout and 80 for the win. A second payment of any part would
  // show here.
  EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), 680);
  EXPECT_EQ(AttemptRecord::purse().bodyCash, 80) << "the bonus is added once";
  EXPECT_EQ(text(gui().Hunt_Reward_text), "80");
  EXPECT_EQ(text(gui().TotalCash_text), "180");

  runGameSeconds(2.1);
  EXPECT_EQ(takeEvents(), Events{"GP_Success_8"}) << "the success panel opens once";
  // The panel is open by now, a later moment than the extra kill above, and the same rule must
  // hold.
  killAnimal();
  EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), 680) << "nor after it opened";
  EXPECT_EQ(text(gui().TotalCash_text), "180");
  EXPECT_EQ(Prefs::getInt(PrefKeys::Unlocked), 8);
}

// Only the stored balance is capped. The attempt's own total still shows the full 330 even when
// fewer coins fit: from 10 below the limit, 10 are added.
TEST_F(OutcomeTest, CoinSumsStopAtTheThirtyTwoBitLimit) {
  struct Case {
    const char* what;
    std::int32_t coinsBefore;
    std::int32_t total;
    std::int32_t coinsAfter;
  };
  // A body and a brain callout, then the win: 50 + 200 + 80.
  const Case cases[] = {
      {"a balance near the limit", kMax - 10, 330, kMax},
      {"a balance at the limit", kMax, 330, kMax},
      {"an ordinary balance", 1000, 330, 1330},
  };
  for (const Case& c : cases) {
    Prefs::setInt(PrefKeys::Coins, c.coinsBefore);
    playLevel(9);
    gui().BodyShotScore();
    gui().BrainShotScore();
    winLevel();
    EXPECT_EQ(AttemptRecord::purse().TotalCash, c.total) << c.what;
    EXPECT_EQ(text(gui().TotalCash_text), std::to_string(c.total)) << c.what;
    EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), c.coinsAfter) << c.what;
  }
  // Zone coins no play reaches still add up without wrapping.
  EXPECT_EQ((Purse{kMax, kMax, 0, 0, 0}).coins(), kMax);
  // With 32-bit wrapping, two such terms would add to -2, but three would add to 2147483645, a
  // believable positive number, so only the exact comparison catches it.
  EXPECT_EQ((Purse{kMax, 0, kMax, kMax, 0}).coins(), kMax);
}

// Unlike a win, a failure has no guard against repeats: calling it twice leaves the panel open and
// logs the event twice.
TEST_F(OutcomeTest, FailureFreezesPlayStopsTheClockAndRepeatsItsEvent) {
  playLevel(4);
  ASSERT_TRUE(Global_Scripts::GameStarted);

  gui().Level_Failed();
  EXPECT_FALSE(gui().ControlsCanvas->activeSelf());
  EXPECT_FALSE(gui().GameplayBanner->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
  EXPECT_TRUE(gui().failedPanel->activeSelf());
  EXPECT_FALSE(Global_Scripts::GameStarted) << "a failed attempt stops the level clock";
  // A win sets this flag; a failure leaves it false.
  EXPECT_FALSE(Global_Scripts::timeOver);

  gui().Level_Failed();
  EXPECT_TRUE(gui().failedPanel->activeSelf());
  EXPECT_EQ(takeEvents(), (Events{"GP_Fail_5", "GP_Fail_5"}));
}

TEST_F(OutcomeTest, RestartAfterAFailureWaitsForTheObjectiveBeforeTheClockRuns) {
  playLevel(4);
  gui().Level_Failed();
  tap(scene.failRestart);
  // Time for the restart to load the scene again. The build count then shows it did: one build
  // from startLevel(), one from the restart.
  runGameSeconds(4.6);
  ASSERT_EQ(builds, 2);
  EXPECT_FALSE(Global_Scripts::GameStarted) << "the briefing of the restarted level";
  runGameSeconds(2.0);
  // The countdown still holds its full 300 s after 2 s of game time, because the objective has not
  // been acknowledged.
  EXPECT_FLOAT_EQ(scene.timer->time, 300.0f) << "no countdown behind the briefing";

  tap(scene.ok);
  EXPECT_TRUE(Global_Scripts::GameStarted);
  runGameSeconds(1.0);
  // One second of play should take about 1 s off; the half-second margin leaves room for the frame
  // in which the clock starts.
  EXPECT_LT(scene.timer->time, 299.5f);
}

TEST_F(OutcomeTest, FailureSentenceHidesTheCrosshairAndTheWaitFailsTheLevel) {
  playLevel(6);
  gui().Lev_Fail_Text();
  EXPECT_FALSE(gui().CrossHair_Image->activeSelf());
  EXPECT_TRUE(gui().failedText->gameObject()->activeSelf());
  EXPECT_EQ(text(gui().failedText), "Sorry You Failed to Shoot the Target Point");

  // Called directly instead of waiting out the delay that leads to it in play.
  gui().Lev_Fail_Wait();
  EXPECT_TRUE(gui().failedPanel->activeSelf());
  EXPECT_FALSE(gui().failedText->gameObject()->activeSelf());
  EXPECT_EQ(takeEvents(), Events{"GP_Fail_7"});
}

// Runs the same attempt with the service not ready and then ready. Only the events may differ;
// coins, unlocks and panels must match.
TEST_F(OutcomeTest, AnalyticsEventsWaitForTheServiceButTheLevelRunsTheSame) {
  for (const bool ready : {false, true}) {
    VantrelAdsManager::AnalyticsReady = ready;
    Prefs::setInt(PrefKeys::Unlocked, 0);
    Prefs::setInt(PrefKeys::Coins, 0);
    // Empties the list so that each pass is compared with its own events. The second pass expects
    // exactly five, so events held back in the first must not turn up late.
    takeEvents();
    // Uses startLevel() and not playLevel(), which would throw away the start event expected
    // below.
    startLevel(0);
    tap(scene.ok);
    tap(scene.pause);
    tap(scene.resume);
    winLevel();
    // Failing after the win opens the second panel without closing the first, which lets one
    // attempt cover both events.
    gui().Level_Failed();
    EXPECT_EQ(Prefs::getInt(PrefKeys::Coins), 80) << ready;
    EXPECT_EQ(Prefs::getInt(PrefKeys::Unlocked), 1) << ready;
    EXPECT_TRUE(gui().successPanel->activeSelf()) << ready;
    EXPECT_TRUE(gui().failedPanel->activeSelf()) << ready;
    const Events expected =
        ready ? Events{"Level_Started_1", "GP_Pause_1", "GP_Resume_1", "GP_Success_1", "GP_Fail_1"}
              : Events{};
    EXPECT_EQ(takeEvents(), expected) << ready;
  }
}

TEST_F(OutcomeTest, ObjectiveFollowsTheLevelAndLevelZeroRewritesTheFirstBriefingLine) {
  struct Case {
    int level;
    const char* objective;
    const char* firstBriefing;
  };
  // Levels 1 and 21 share a sentence, but 0 and 20 each have their own. Levels -1 and 40 lie
  // outside the range, so the text set by the fixture stays. Only level 0 replaces the first
  // briefing line.
  const Case cases[] = {
      {0, "Lets Hunt, You have to Kill 1 Lion to Complete this Mission", "Kill 1 Tiger"},
      {1, "This is Hunt Time.  Kill 2 Gorilla", "Briefing 0"},
      {21, "This is Hunt Time.  Kill 2 Gorilla", "Briefing 0"},
      {20, "Kill 1 Tiger", "Briefing 0"},
      {39, "Kill 5 Wild Zebra within time", "Briefing 0"},
      {-1, "authored objective", "Briefing 0"},
      {40, "authored objective", "Briefing 0"},
  };
  for (const Case& c : cases) {
    startLevel(c.level);
    EXPECT_EQ(text(gui().Objective), c.objective) << "level " << c.level;
    EXPECT_EQ(scene.briefing->headstatements[0], c.firstBriefing) << "level " << c.level;
  }
}

TEST_F(OutcomeTest, LevelZeroBriefingTypesTheTigerLine) {
  startLevel(0);
  // 0.5 s, then 12 characters at 0.07 s each, all in game time.
  runGameSeconds(0.5 + 12 * 0.07 + 0.05);
  EXPECT_EQ(scene.briefing->missionhead->text(), "Kill 1 Tiger");
}

TEST(ObjectiveText, ModesShareSentencesButForTheirFirstLevels) {
  // Starts at 1 because level 0 and level 20 are the exceptions, checked on their own below.
  // Comparing every other level with both also shows that neither special sentence is reused.
  for (int level = 1; level < LevelIndex::kLayoutCount; ++level) {
    EXPECT_EQ(ObjectiveText::forLevel(level), ObjectiveText::forLevel(level + 20)) << level;
    EXPECT_NE(ObjectiveText::forLevel(level), ObjectiveText::forLevel(0)) << level;
    EXPECT_NE(ObjectiveText::forLevel(level), ObjectiveText::forLevel(20)) << level;
  }
  EXPECT_NE(ObjectiveText::forLevel(0), ObjectiveText::forLevel(20));
  // A level outside the range gives an empty result, which is how the handler can keep the
  // authored text.
  for (const int outside : {-1, 40, 1000}) EXPECT_FALSE(ObjectiveText::forLevel(outside));
}

TEST_F(OutcomeTest, MissingKillTargetNeverWinsAndSaysSoOnce) {
  int lines = 0;
  // The sink holds a reference to `lines`, so it is removed below before that variable goes out of
  // scope.
  const int sink = engine::Log::addSink([&](engine::Log::Level, std::string_view line) {
    if (line.find("kill target") != std::string_view::npos) ++lines;
  });
  // Level 40 is one past the last of the fixture's 40 targets.
  startLevel(40);
  // Far above any target, so only the missing target can be what prevents the win. Set after the
  // start, so that starting the level cannot overwrite it.
  DamageManager::KilledAnimal = 100;
  gui().Complete_level();
  engine.runFrames(2);
  engine::Log::removeSink(sink);
  EXPECT_FALSE(Global_Scripts::timeOver);
  EXPECT_EQ(text(gui().TotalCash_text), "");
  // The count label keeps its authored text, since there is no target to show after the slash.
  EXPECT_EQ(text(gui().HuntedAnimal), "authored");
  // The direct call and the frames around it all meet the missing target, yet it is logged a
  // single time.
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game::testing
