#include <gtest/gtest.h>

#include "game/wildlife/interface_probe.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "nav/nav_system.h"
#include "play_fixture.h"
#include "support/log_capture.h"
#include "wildlife/DamageCharacter.h"
#include "wildlife/DamageManager.h"
#include "wildlife/PrisonDogcontroller.h"

namespace game {
namespace {

// The real play scene with navigation, as the game runs it, on a level whose animal is a
// predator that turns on a hunter within 40 m.
class PlaySceneWildlifeTest : public PlayFixture {
 protected:
  // The base constructor has already made the engine, and the system must be in place before
  // play() loads a scene that uses it.
  PlaySceneWildlifeTest() { nav_ = &engine_->addSystem<engine::NavSystem>(*engine_); }

  // Starts level 20 and puts its tiger 20 m in front of the hunter.
  void startWithTigerNearby() {
    testing::addInterface(*engine_, 1);  // analytics on, so failures can be counted
    play(20);
    // The briefing waits for the level's navigation mesh.
    nav_->waitForMesh();
    // Gives the scene one frame with the finished mesh before the tap on the briefing is sent.
    engine_->runFrame();
    tap("OkButton");
    ASSERT_TRUE(Global_Scripts::GameStarted);
    player_ = engine_->findWithTag("Player");
    ASSERT_NE(player_, nullptr);
    const auto spawned = animals();
    ASSERT_EQ(spawned.size(), 1u);
    const engine::vec3 at = player_->transform()->position();
    spawned[0]->transform()->setPosition(at + player_->transform()->forward() * 20.0f);
  }

  // Null until an animal has turned, so callers wait for it with runUntil before using the result.
  PrisonDogcontroller* charger() const { return engine_->findObjectOfType<PrisonDogcontroller>(); }

  engine::NavSystem* nav_ = nullptr;
  engine::GameObject* player_ = nullptr;
};

TEST_F(PlaySceneWildlifeTest, AHunterWhoDoesNothingIsChargedBittenAndTheLevelFailsOnce) {
  startWithTigerNearby();
  // The play scene builds its own interface; the probe's only serves the analytics.
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  auto* health = player_->getComponent<DamageCharacter>();
  ASSERT_NE(health, nullptr);

  ASSERT_TRUE(runUntil([&] { return charger() != nullptr; }, 1.0)) << "the tiger turned";
  const float startDistance =
      glm::distance(charger()->transform()->position(), player_->transform()->position());
  EXPECT_GT(startDistance, 15.0f);
  ASSERT_TRUE(runUntil([&] { return health->currentHealth < 100.0f; }, 20.0)) << "it bit";
  EXPECT_LT(charger()->distance, startDistance) << "it ran at the hunter";
  EXPECT_LE(charger()->distance, 2.05f);
  EXPECT_EQ(health->currentHealth, 90.0f);
  EXPECT_TRUE(gui->BloodImage->activeSelf());
  EXPECT_TRUE(health->HealthBar->gameObject()->transform()->parent()->gameObject()->activeSelf())
      << "the health bar shows while hurt";

  ASSERT_TRUE(runUntil([&] { return gui->failedPanel->activeSelf(); }, 40.0)) << "it killed";
  EXPECT_TRUE(health->PlayerDied);
  // The panel says why, and what the attempt did.
  EXPECT_EQ(gui->failReasonText->text(), "KILLED BY A TIGER");
  EXPECT_EQ(gui->failStatsText->text(), "KILLS 0/1   SHOTS 0   HITS 0");
  EXPECT_TRUE(gui->failReasonText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(gui->successPanel->activeSelf());
  runGameSeconds(0.001);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
}

TEST_F(PlaySceneWildlifeTest, AChargingAnimalIsHuntedLikeAnyOtherAndCountsForTheTarget) {
  startWithTigerNearby();
  ASSERT_TRUE(runUntil([&] { return charger() != nullptr; }, 1.0));
  auto* health = charger()->getComponent<DamageManager>();
  ASSERT_NE(health, nullptr);
  EXPECT_GE(health->deadbody.size(), 3u);
  // The kill goes through the same DamageManager call as for a calm animal; level 20 has one
  // animal, so one kill reaches the target.
  health->ApplyDamage(1000, {0, 0, 0}, 20.0f, 2);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  EXPECT_TRUE(
      runUntil([] { return GamePlay_GUI_Handler::instance->successPanel->activeSelf(); }, 5.0));
}

TEST_F(PlaySceneWildlifeTest, AChargerThatTurnsBeforeTheLevelsMeshIsMadeStandsThenChases) {
  engine::testing::LogCapture log(engine::Log::Level::Info);
  // The mesh is held back, as a first build still running during the briefing would be.
  nav_->setBuildsHeld(true);
  play(20);
  ASSERT_TRUE(nav_->meshPending());
  player_ = engine_->findWithTag("Player");
  ASSERT_NE(player_, nullptr);
  const auto spawned = animals();
  ASSERT_EQ(spawned.size(), 1u);
  const engine::vec3 hunter = player_->transform()->position();
  spawned[0]->transform()->setPosition(hunter + player_->transform()->forward() * 20.0f);
  ASSERT_TRUE(runUntil([&] { return charger() != nullptr; }, 1.0)) << "the tiger turned";
  const auto across = [&](engine::vec3 at) {
    return glm::distance(engine::vec2(at.x, at.z), engine::vec2(hunter.x, hunter.z));
  };
  const engine::vec3 turnedAt = charger()->transform()->position();
  runGameSeconds(2.0);
  ASSERT_TRUE(nav_->meshPending());
  EXPECT_NEAR(across(charger()->transform()->position()), across(turnedAt), 0.01f)
      << "it stands while the mesh is made";
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("no navigation mesh"), std::string::npos)
        << "waiting is no fault: " << line;
  }

  nav_->setBuildsHeld(false);
  nav_->waitForMesh();
  runGameSeconds(2.0);
  EXPECT_LT(across(charger()->transform()->position()), across(turnedAt) - 5.0f)
      << "it runs at the hunter once the mesh is there";
}

}  // namespace
}  // namespace game
