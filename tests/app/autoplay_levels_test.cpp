/*
 * Plays whole levels with the built-in player and holds each report against the game's own state:
 * the coins in the save, the open scene and the kill count. Two tests drive startLevel, a loop of
 * player step and engine frame, and finishLevel themselves, so that they can watch or change the
 * game between frames; the third leaves all of it to playLevel. The fixture gives each test a new
 * engine and an empty save.
 */
#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "level/LevelsHandler.h"
#include "prefs/prefs.h"
#include "rifle/Gun.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "wildlife/DamageManager.h"

namespace app {
namespace {

using testing::AutoplayFixture;

class AutoplayLevelsTest : public AutoplayFixture {};

TEST_F(AutoplayLevelsTest, WinsALevelWhoseLastKillRidesTheBulletCamera) {
  runScript(*engine, player->startLevel(0));
  bool bulletTime = false;
  // 7200 frames are two minutes at the fixture's 60 Hz; a level that never ends fails the
  // assertion after the loop instead of hanging the test.
  for (int frame = 0; frame < 60 * 120 && !player->outcome(); ++frame) {
    player->step();
    engine->runFrame();
    const game::Gun* gun = game::Gun::instance.get();
    // Sampled on every frame and kept once set, because the slow motion may be over again when the
    // outcome is known.
    if (gun && gun->bullet && engine::Time::timeScale() < 0.2f) bulletTime = true;
  }
  ASSERT_TRUE(player->outcome().has_value()) << "no result panel within two minutes";
  const LevelReport report = runScript(*engine, player->finishLevel());
  EXPECT_TRUE(report.won);
  EXPECT_TRUE(bulletTime) << "the level-finishing shot did not ride the bullet camera";
  EXPECT_GE(report.target, 1);
  EXPECT_EQ(report.kills, report.target);
  EXPECT_GE(report.shots, report.target);
  EXPECT_GT(report.reward, 0);
  // The save began empty, so the balance is exactly this one reward.
  EXPECT_EQ(engine::Prefs::getInt(game::PrefKeys::Coins), report.reward);
  EXPECT_GT(report.timeLeft, 0.0f);
  // Out through the success panel's NEXT, which counts the kills from zero again.
  EXPECT_EQ(engine->scenes().activeName(), game::SceneList::kMainMenuName);
  EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
}

TEST_F(AutoplayLevelsTest, PlaysLevelsInARowAndTheirRewardsAddUpInTheSave) {
  int total = 0;
  for (int level : {1, 2, 20}) {
    const LevelReport report = runScript(*engine, player->playLevel(level));
    EXPECT_TRUE(report.won) << formatLevelLine(report);
    EXPECT_EQ(report.kills, report.target) << level;
    // No reward is spent between the levels, so the balance must equal the plain sum.
    total += report.reward;
  }
  EXPECT_EQ(engine::Prefs::getInt(game::PrefKeys::Coins), total);
}

TEST_F(AutoplayLevelsTest, ReportsATimedOutLevelAsFailedAndLeavesThroughHome) {
  runScript(*engine, player->startLevel(3));
  // The countdown is nearly up as soon as the level is under way.
  bool shortened = false;
  for (int frame = 0; frame < 60 * 30 && !player->outcome(); ++frame) {
    player->step();
    engine->runFrame();
    // Waits until play has started and the timer exists, then writes the time once; 0.2 s is about
    // 12 frames at 60 Hz.
    if (!shortened && game::Global_Scripts::GameStarted && game::Timer::timemanager) {
      game::Timer::timemanager->time = 0.2f;
      shortened = true;
    }
  }
  // An empty outcome differs from false, so running out of frames fails here too.
  ASSERT_EQ(player->outcome(), std::optional<bool>(false));
  const LevelReport report = runScript(*engine, player->finishLevel());
  EXPECT_FALSE(report.won);
  EXPECT_EQ(report.reward, 0);
  EXPECT_LT(report.kills, report.target);
  // rfind from position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(formatLevelLine(report).rfind("level 3 failed kills=", 0), 0u)
      << formatLevelLine(report);
  EXPECT_EQ(engine::Prefs::getInt(game::PrefKeys::Coins), 0);
  EXPECT_EQ(engine->scenes().activeName(), game::SceneList::kMainMenuName);
  EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
}

}  // namespace
}  // namespace app
