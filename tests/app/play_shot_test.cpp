#include <string>

#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "core/engine.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace app {
namespace {

using testing::AutoplayFixture;

// Shots in the real play scene: the built-in player aims and fires through the on-screen
// controls; the test then acts as the player would (pause, resume, restart) through the
// pointer path and watches what the game does with its clock and its views.
class PlayShotTest : public AutoplayFixture {
 protected:
  game::TimeManager* clock() const {
    game::bulletDetector* holder = game::bulletDetector::instance.get();
    return holder ? holder->time.get() : nullptr;
  }
  game::GamePlay_GUI_Handler& gui() const { return *game::GamePlay_GUI_Handler::instance; }

  // The level's finishing shot has just been fired and is followed in slow motion.
  bool followedShotUnderway() const {
    const game::Gun* gun = game::Gun::instance.get();
    return gun && gun->bullet && game::follow::followChk && clock() && clock()->inBulletTime();
  }

  // Lets the built-in player play `level` until it fires the shot the game follows.
  bool playUntilFollowedShot(int level) {
    runScript(*engine, player->startLevel(level));
    for (int frame = 0; frame < 60 * 120 && !player->outcome(); ++frame) {
      player->step();
      engine->runFrame();
      if (followedShotUnderway()) return true;
    }
    return false;
  }

  // Presses and releases the named active widget through the pointer path, in one frame.
  void tap(const std::string& name) {
    engine::GameObject* widget = engine->find(name);
    ASSERT_NE(widget, nullptr) << name << " is not on screen";
    const engine::vec2 centre =
        widget->getComponent<engine::RectTransform>()->screenRect().center();
    auto& input = engine::InputSystem::of(*engine);
    input.push(engine::InputEvent::pointerDown(centre));
    input.push(engine::InputEvent::pointerUp(centre));
    engine->runFrame();
  }

  // Runs `seconds` of real time; returns the frames whose time scale was not `scale`.
  int framesOffScale(double seconds, float scale) {
    int off = 0;
    for (int frame = 0; frame < int(seconds * 60.0); ++frame) {
      engine->runFrame();
      if (engine::Time::timeScale() != scale) ++off;
    }
    return off;
  }

  double realTime() const { return engine->time().realTime; }
  double gameTime() const { return engine->time().gameTime; }
};

TEST_F(PlayShotTest, AHitShowsTheZoneAndItsAmountOnScreen) {
  // Level 2 takes several kills, so its first hits fly at normal speed.
  runScript(*engine, player->startLevel(2));
  std::string zone, amount;
  for (int frame = 0; frame < 60 * 120 && zone.empty() && !player->outcome(); ++frame) {
    player->step();
    engine->runFrame();
    if (gui().hitText && gui().hitText->activeInHierarchy()) {
      const auto* zoneLabel = gui().hitText->getComponent<engine::Text>();
      const auto* amountLabel = gui().ScoreText->getComponent<engine::Text>();
      zone = zoneLabel ? zoneLabel->text() : "<no label>";
      amount = amountLabel ? amountLabel->text() : "<no label>";
    }
  }
  ASSERT_FALSE(zone.empty()) << "no callout came up";
  const bool known = zone == "HEAD SHOT" || zone == "BRAIN SHOT" || zone == "HEART SHOT" ||
                     zone == "LUNGS SHOT" || zone == "BODY SHOT";
  EXPECT_TRUE(known) << zone;
  ASSERT_FALSE(amount.empty());
  EXPECT_EQ(amount[0], '$') << amount;
}

TEST_F(PlayShotTest, PauseHoldsItsScaleThroughAFollowedShotAndResumeRunsAtNormalSpeed) {
  ASSERT_TRUE(playUntilFollowedShot(0));
  tap("PauseButton");
  ASSERT_TRUE(gui().pausedPanel->activeSelf());
  const double pausedAt = gameTime();
  // Long enough for every piece of the shot to ask for its speed: the ramp, the path
  // watcher, the follow's end and the 12 s cap.
  EXPECT_EQ(framesOffScale(15.0, 0.001f), 0);
  EXPECT_NEAR(gameTime() - pausedAt, 15.0 * 0.001, 1e-4);

  tap("RESUMEButton");
  EXPECT_FALSE(gui().pausedPanel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), game::TimeManager::kBaseFixedStep);
  for (int frame = 0; frame < 60 * 180 && !player->outcome(); ++frame) {
    player->step();
    engine->runFrame();
  }
  EXPECT_EQ(player->outcome(), std::optional<bool>(true)) << "the level plays on to its end";
}

TEST_F(PlayShotTest, RestartFromThePauseDuringAFollowedShotTakesFourAndAHalfSeconds) {
  ASSERT_TRUE(playUntilFollowedShot(0));
  tap("PauseButton");
  const engine::Ref<game::GamePlay_GUI_Handler> paused = game::GamePlay_GUI_Handler::instance;
  tap("RESTARTButton");
  const double tappedAt = realTime();
  for (int frame = 0; frame < 60 * 30 && paused; ++frame) engine->runFrame();
  EXPECT_FALSE(paused) << "the level was not reloaded";
  // The bar fills in 4 s of game time at normal speed, then holds 0.5 s.
  EXPECT_NEAR(realTime() - tappedAt, 4.5, 2.5 / 60.0);
}

TEST_F(PlayShotTest, TheFailurePanelHoldsItsScaleThroughAFollowedShot) {
  ASSERT_TRUE(playUntilFollowedShot(0));
  // The countdown runs out while the shot is followed.
  game::Timer::timemanager->time = 0.0f;
  engine->runFrame();
  ASSERT_TRUE(gui().failedPanel->activeSelf());
  EXPECT_EQ(framesOffScale(15.0, 0.0001f), 0);
}

TEST_F(PlayShotTest, AFollowedShotNothingRecordsEndsTwelveRealSecondsAfterItWasFired) {
  ASSERT_TRUE(playUntilFollowedShot(0));
  const double firedAt = realTime();
  // The bullet is turned to the open sky before it flies: nothing on its path, nothing hit,
  // so no part of the shot is ever recorded.
  engine::Transform* bullet = game::Gun::instance->bullet->transform();
  bullet->setRotation(engine::lookRotation({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  while (game::follow::followChk && realTime() - firedAt < 60.0) engine->runFrame();
  EXPECT_NEAR(realTime() - firedAt, 12.0, 1.5 / 60.0) << "the follow ends at the cap";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "normal speed again";
  engine->runFrames(2);
  const game::Gun& gun = *game::Gun::instance;
  EXPECT_TRUE(gun.NormalCamera->enabled()) << "the view is back on the scope";
  EXPECT_FALSE(gun.followCam->enabled());
}

}  // namespace
}  // namespace app
