/*
 * Plays one level to its end and watches the thermal flag from outside, frame by frame. Each
 * change from off to on counts as a use; the test notes whether an animal was in view just before
 * the first one and whether the kill count rose after it, and finally compares its count with the
 * report from finishLevel.
 */
#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "level/LevelsHandler.h"
#include "render/camera.h"
#include "wildlife/DamageManager.h"

namespace app {
namespace {

using testing::AutoplayFixture;

class AutoplayThermalTest : public AutoplayFixture {};

// Whether any live animal stands in the main camera's picture.
bool animalInView() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  for (const auto* health : engine::Engine::current().findObjectsOfType<game::DamageManager>()) {
    if (health->isDead) continue;
    const glm::vec3 at = camera->worldToViewportPoint(health->transform()->position());
    // Viewport coordinates run from 0 to 1 across the picture, and z is positive in front of the
    // camera. Only the position is tested, so an animal hidden behind cover still counts as in
    // view.
    if (at.z > 0.0f && at.x > 0.0f && at.x < 1.0f && at.y > 0.0f && at.y < 1.0f) return true;
  }
  return false;
}

TEST_F(AutoplayThermalTest, SwitchesThermalOnWhenNoAnimalIsInViewAndHuntsTheOneItShows) {
  runScript(*engine, player->startLevel(6));
  int uses = 0;
  bool sawBeforeUse = false;
  int killsAtUse = -1;
  bool killedAfterUse = false;
  bool wasOn = false;
  bool inViewLastFrame = false;
  for (int frame = 0; frame < 60 * 180 && !player->outcome(); ++frame) {
    // Taken before the step, since this is the picture the player decides on; afterwards the view
    // may have turned.
    inViewLastFrame = animalInView();
    player->step();
    engine->runFrame();
    const bool on = game::LevelsHandler::isInfrared;
    if (on && !wasOn) {
      ++uses;
      sawBeforeUse |= inViewLastFrame && uses == 1;
      // Keeps the count at the first use only; -1 means thermal has not been on yet.
      if (killsAtUse < 0) killsAtUse = game::DamageManager::KilledAnimal;
    }
    if (killsAtUse >= 0 && game::DamageManager::KilledAnimal > killsAtUse) killedAfterUse = true;
    wasOn = on;
  }
  ASSERT_TRUE(player->outcome().has_value());
  EXPECT_TRUE(*player->outcome()) << "the level is won";
  EXPECT_GE(uses, 1) << "thermal vision was used";
  EXPECT_FALSE(sawBeforeUse) << "switched on only with no animal in view";
  EXPECT_TRUE(killedAfterUse) << "the animal it showed was hunted down";
  EXPECT_EQ(runScript(*engine, player->finishLevel()).thermal, uses)
      << "the level's line counts every use";
}

}  // namespace
}  // namespace app
