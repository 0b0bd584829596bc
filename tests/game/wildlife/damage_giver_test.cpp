#include "wildlife/damageGiver.h"

#include <gtest/gtest.h>

#include "core/time.h"
#include "interface_probe.h"
#include "state/Global_Scripts.h"
#include "wildlife/PrisonDogcontroller.h"
#include "wildlife_fixture.h"

namespace game {
namespace {

// A charger standing at the hunter, its bite opened and shut by hand as its attacks would.
class BiteTest : public ::testing::Test {
 protected:
  BiteTest() {
    gui_ = testing::addInterface(world_.engine, 1);
    {
      engine::Engine::BuildScope build(world_.engine);
      blood_ = world_.engine.createObject("BloodImage");
      blood_->setActive(false);
    }
    gui_->BloodImage = blood_;
    world_.addPlayer({0, 0, 0});
    engine::GameObject* animal =
        engine::instantiate(*world_.charger, {0, 0, 1.5f}, engine::eulerToQuat({0, 180, 0}));
    dog_ = animal->getComponent<PrisonDogcontroller>();
    dog_->punchRate = 1000.0f;  // the test opens the bite itself
    world_.engine.runFrame();
    // The level is being played, at normal speed.
    Global_Scripts::GameStarted = true;
    engine::Time::setTimeScale(1.0f);
  }

  // The bite open for a tenth of a second, as long as a few physics steps.
  void bite() {
    dog_->enemycol->setEnabled(true);
    world_.engine.runFrames(6);
    dog_->enemycol->setEnabled(false);
    world_.engine.runFrame();
  }

  testing::WildlifeWorld world_;
  GamePlay_GUI_Handler* gui_ = nullptr;
  engine::GameObject* blood_ = nullptr;
  PrisonDogcontroller* dog_ = nullptr;
};

TEST_F(BiteTest, ABiteShowsTheBloodForASecondAndCostsTenHealth) {
  ASSERT_FALSE(dog_->enemycol->enabled());
  world_.engine.runFrames(5);
  EXPECT_EQ(world_.health->currentHealth, 100.0f) << "a shut bite hurts nobody";
  dog_->enemycol->setEnabled(true);
  world_.engine.runFrames(2);
  EXPECT_EQ(world_.health->currentHealth, 90.0f);
  EXPECT_TRUE(blood_->activeSelf());
  EXPECT_TRUE(world_.healthFrame->activeSelf()) << "the health bar shows once hurt";
  EXPECT_FLOAT_EQ(world_.health->HealthBar->fillAmount(), 0.9f);
  world_.engine.runFrames(50);
  EXPECT_EQ(world_.health->currentHealth, 90.0f) << "one contact per opening";
  EXPECT_TRUE(blood_->activeSelf());
  world_.engine.runFrames(12);
  EXPECT_FALSE(blood_->activeSelf()) << "hidden a second after the bite";
}

TEST_F(BiteTest, TheTenthBiteKillsTheHunterAndFailsTheLevelOnce) {
  for (int i = 0; i < 9; ++i) bite();
  EXPECT_EQ(world_.health->currentHealth, 10.0f);
  EXPECT_FALSE(world_.health->PlayerDied);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 0);
  bite();
  EXPECT_TRUE(world_.health->PlayerDied);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
  EXPECT_TRUE(gui_->failedPanel == nullptr || gui_->failedPanel->activeSelf());
  // The failure freezes the world; woken up again, a bite still hurts but fails nothing.
  engine::Time::setTimeScale(1.0f);
  bite();
  EXPECT_EQ(world_.health->currentHealth, -10.0f);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
}

}  // namespace
}  // namespace game
