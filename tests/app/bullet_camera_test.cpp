#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "core/engine.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"
#include "wildlife/DamageManager.h"

namespace app {
namespace {

using testing::AutoplayFixture;

class BulletCameraTest : public AutoplayFixture {
 protected:
  // Plays level 1 until its level-finishing shot has flown for `framesInFlight` frames of
  // bullet time; false if no such shot came.
  bool rideTheLastShot(int framesInFlight) {
    runScript(*engine, player->startLevel(0));
    int riding = 0;
    for (int frame = 0; frame < 60 * 120 && !player->outcome(); ++frame) {
      player->step();
      engine->runFrame();
      const game::Gun* gun = game::Gun::instance.get();
      if (gun && gun->bullet && game::follow::followChk && engine::Time::timeScale() < 0.2f &&
          followCamera()->isActiveAndEnabled() && ++riding >= framesInFlight) {
        return true;
      }
    }
    return false;
  }

  engine::Camera* followCamera() {
    engine::GameObject* object = engine->find("FollowCamera");
    return object ? object->getComponent<engine::Camera>() : nullptr;
  }
};

// The follow camera rides behind the round looking the way it flies, the round in the
// lower part of the picture and the animal ahead in it.
TEST_F(BulletCameraTest, RidesBehindTheBulletLookingAlongItsPath) {
  ASSERT_TRUE(rideTheLastShot(300));
  engine::Camera* camera = followCamera();
  const engine::GameObject* bullet = game::Gun::instance->bullet.get();
  ASSERT_NE(bullet, nullptr);
  const engine::vec3 ahead = bullet->transform()->forward();
  EXPECT_GT(glm::dot(camera->transform()->forward(), ahead), 0.99f);
  const engine::vec3 round = camera->worldToViewportPoint(bullet->transform()->position());
  EXPECT_GT(round.z, 0.0f) << "the round is behind the camera";
  EXPECT_LT(round.y, 1.0f / 3.0f) << "the round should sit in the lower third of the picture";
  EXPECT_GT(round.y, 0.0f);
  // Straight under the middle of the picture, on the line the animal ahead is on.
  EXPECT_NEAR(round.x, 0.5f, 0.02f) << "the round flies off its line";
}

// From the ride's first frame the picture shows the round itself: the muzzle's flash and
// smoke, which belong to the rifle's view, stay off the riding camera.
TEST_F(BulletCameraTest, TheRideShowsTheRoundFromItsFirstFrame) {
  ASSERT_TRUE(rideTheLastShot(1));
  const engine::Transform* bullet = game::Gun::instance->bullet->transform();
  for (const char* puff : {"MuzzleFlash", "MuzzleSmoke"}) {
    const engine::Transform* found = bullet->find(puff);
    ASSERT_NE(found, nullptr) << puff;
    EXPECT_FALSE(found->gameObject()->activeInHierarchy()) << puff << " covers the round";
  }
  EXPECT_TRUE(bullet->find("Nose")->gameObject()->activeInHierarchy());
}

// While the shot is followed the picture is the bullet's: the rifle's buttons, the thermal
// button and the crosshair step aside, and come back with the scope.
TEST_F(BulletCameraTest, TheControlsStepAsideWhileTheShotIsFollowed) {
  const char* const aside[] = {"FireButton", "ReloadButton", "ZoomButton", "ThermalButton",
                               "CrossHair_Image"};
  // Late in the flight, when the rifle's own sequence for the shot is long over.
  ASSERT_TRUE(rideTheLastShot(300));
  for (const char* name : aside) EXPECT_EQ(engine->find(name), nullptr) << name << " showing";
  EXPECT_EQ(engine->find("ZoomSlider"), nullptr);
  // The animal bolts out of the round's way, so the level goes on after the shot.
  for (auto* animal : engine->findObjectsOfType<game::DamageManager>()) {
    animal->transform()->setPosition(animal->transform()->position() + engine::vec3(60, 0, 0));
  }
  for (int frame = 0; frame < 60 * 30 && followCamera()->isActiveAndEnabled(); ++frame) {
    engine->runFrame();
  }
  ASSERT_FALSE(followCamera()->isActiveAndEnabled()) << "the followed shot did not end";
  engine->runFrame();
  ASSERT_FALSE(player->outcome().has_value()) << "the missed shot ended the level";
  for (const char* name : aside) EXPECT_NE(engine->find(name), nullptr) << name << " not back";
  // The scope comes back whole: still zoomed, with its slider and the dial on it.
  ASSERT_TRUE(game::Gun::instance->Zooming);
  for (const char* name : {"ZoomSlider", "ZoomDial"}) {
    EXPECT_NE(engine->find(name), nullptr) << name << " not back";
  }
}

// A tap during the followed shot plays the rest at normal speed; the kill and its callout
// still come, and the level is won.
TEST_F(BulletCameraTest, ATapPlaysTheRestOfTheShotAtNormalSpeed) {
  ASSERT_TRUE(rideTheLastShot(30));
  auto& input = engine::InputSystem::of(*engine);
  const engine::vec2 somewhere{300.0f, 400.0f};
  input.push(engine::InputEvent::pointerDown(somewhere));
  input.push(engine::InputEvent::pointerUp(somewhere));
  engine->runFrame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  bool calledOut = false;
  int frames = 0;
  for (; frames < 600 && game::Gun::instance->bullet; ++frames) {
    engine->runFrame();
    const auto* gui = game::GamePlay_GUI_Handler::instance.get();
    calledOut = calledOut || (gui && gui->hitText && gui->hitText->activeInHierarchy());
    if (game::follow::followChk) {
      EXPECT_GE(engine::Time::timeScale(), 1.0f) << "slowed again after the tap";
    }
  }
  EXPECT_TRUE(calledOut) << "the zone's callout did not show";
  EXPECT_LT(frames, 600) << "the hurried shot did not end";
  // The lion roams: a hurried shot may strike where it was a moment ago, and the player
  // needs another followed shot to finish.
  for (int frame = 0; frame < 60 * 90 && !player->outcome(); ++frame) {
    player->step();
    engine->runFrame();
  }
  EXPECT_EQ(player->outcome(), std::optional<bool>(true));
}

}  // namespace
}  // namespace app
