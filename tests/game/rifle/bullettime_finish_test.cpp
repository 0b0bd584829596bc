/*
 * Plays whole shots with the real rifle rig against a single animal and follows them from trigger
 * to outcome. The fixture builds interface, player, rifles, level handler and animal by hand, then
 * acknowledges the briefing so that play runs. A shot that can finish the level hands the picture
 * to a follow camera in slow motion. The tests step frames and watch that camera, the success
 * panel and the thermal camera. Much of the state is static, so it is reset before the engine is
 * built and again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/LevelsHandler.h"
#include "physics/box_collider.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/ZoneHitReceiver.h"
#include "rifle/camRAy.h"
#include "rifle/follow.h"
#include "scenes/GameSystems.h"
#include "scenes/PlayerRig.h"
#include "scenes/UiBuilder.h"
#include "state/Global_Scripts.h"
#include "ui/slider.h"
#include "wildlife/DamageManager.h"

namespace game::testing {
namespace {

// The play scene's rifle rig as the scene builder adds it, in front of one animal 100 m
// away whose death finishes level 0, on 1/60 s frames of real time.
class FinishingShot : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The order matters: systems come first, then the interface, because the rig builder takes the
  // handler, both canvases and the zoom slider. The frames on either side of the briefing's
  // acknowledgement let the components start and then settle into play.
  FinishingShot() : engine(fresh()) {
    GameSystems::install(engine);
    Global_Scripts::CurrLevelIndex = 0;
    {
      engine::Engine::BuildScope scope(engine);
      UiBuilder ui(engine);
      engine::GameObject* controller = engine.createObject("GameController");
      controller->setTag("GameController");
      gui = controller->addComponent<GamePlay_GUI_Handler>();
      gui->kills.assign(40, 1);
      engine::GameObject* success = engine.createObject("successPanel");
      // Starts hidden, so that its becoming active marks the finished level.
      success->setActive(false);
      gui->successPanel = success;
      engine::GameObject* hud = ui.canvas("HUD", 0);
      engine::GameObject* controls = ui.canvas("ControlsCanvas", 1);
      gui->ControlsCanvas = controls;
      auto* slider = ui.panel("ZoomSlider", controls, UiBuilder::kCenter, {-560, 0}, {50, 300},
                              {0, 0, 0, 0.5f})
                         ->addComponent<engine::Slider>();
      slider->setWholeNumbers(true);

      engine::GameObject* player = engine.createObject("Player");
      player->setTag("Player");
      player->setLayer(2);
      engine::GameObject* eye = engine.createObject("MainCamera", player->transform());
      eye->setTag("MainCamera");
      // Eye and animal are both at height 1.6, and the animal stands straight ahead on z, so the
      // untouched aim already points at the heart.
      eye->transform()->setLocalPosition({0.0f, 1.6f, 0.0f});
      view = eye->addComponent<engine::Camera>();
      parts = PlayerRig::buildRifle(engine, *player, *gui, *hud, *controls, slider);

      engine::GameObject* levels = engine.createObject("LevelsHandler");
      // The handler's object stays inactive, so the static instance is assigned by hand below.
      levels->setActive(false);
      auto* handler = levels->addComponent<LevelsHandler>();
      // With one target, the first kill completes the level.
      handler->Total_TargetCount = 1;
      LevelsHandler::instance = handler;

      engine::GameObject* animal = engine.createObject("animal");
      animal->transform()->setPosition({0.0f, 1.6f, 100.0f});
      animal->addComponent<DamageManager>()->hp = 20;
      engine::GameObject* heart = engine.createObject("Heart", animal->transform());
      heart->setTag("Heart");
      heart->setLayer(10);
      // A cube of 1.5 leaves 0.75 on each side of the aim line.
      heart->addComponent<engine::BoxCollider>()->setSize(engine::vec3(1.5f));
      ZoneHitReceiver::addTo(*heart, "Heart");
    }
    engine.runFrames(3);
    gui->OnObjectiveOk();
    engine.runFrames(3);
  }
  // Runs before the engine member is destroyed, so the statics go while the scene still exists.
  ~FinishingShot() override { engine::StaticReset::resetAll(); }

  static std::unique_ptr<engine::Clock> fresh() {
    engine::StaticReset::resetAll();
    return std::make_unique<engine::FixedClock>(kFrame);
  }

  engine::Engine engine;
  GamePlay_GUI_Handler* gui = nullptr;
  engine::Camera* view = nullptr;
  PlayerRigParts parts;
};

TEST_F(FinishingShot, RigHoldsTheStoredRifleWithTheInterfacesModelEntries) {
  ASSERT_EQ(parts.rifles.size(), 10u);
  EXPECT_EQ(gui->GunsModel.size(), 10u);
  EXPECT_EQ(gui->GunsBolt.size(), 10u);
  EXPECT_EQ(gui->DummyGuns.size(), 10u);
  EXPECT_EQ(Gun::instance.get(), parts.rifles[0]);
  EXPECT_EQ(parts.handler->CurrentGun.get(), parts.rifles[0]);
  // Rifle 0 is the current one; the others must be switched off, or several models would show at
  // once.
  for (std::size_t i = 1; i < parts.rifles.size(); ++i) {
    EXPECT_FALSE(parts.rifles[i]->gameObject()->activeSelf()) << i;
  }
  EXPECT_EQ(parts.rifles[0]->Bullets.size(), 8u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "play runs at normal speed";
}

TEST_F(FinishingShot,
       ShotAtAHundredMetresRidesTheBulletAndOpensTheSuccessPanelWithinFifteenSeconds) {
  // A precondition for the rest: if the aim missed the animal, the shot would not be a finishing
  // one.
  ASSERT_EQ(parts.rifles[0]->simpleAim->color, camRAy::kOnAnimal) << "the aim ray sees the animal";
  // Real time, since game time nearly stands still during slow motion.
  const double fired = engine::Time::realtimeSinceStartup();
  parts.handler->Shoot();
  ASSERT_TRUE(follow::followChk) << "the shot that can finish the level is followed";
  bool rodeTheBullet = false;
  double opened = -1.0;
  // At most 1200 frames, or 20 s. That is longer than the 15 s limit, so a late panel is reported
  // as late and not as missing.
  for (int i = 0; i < int(20.0 / kFrame); ++i) {
    engine.runFrame();
    // Remembered across frames, as the follow camera may be off again by the time the panel opens.
    rodeTheBullet = rodeTheBullet || parts.followCamera->enabled();
    if (gui->successPanel->activeSelf()) {
      opened = engine::Time::realtimeSinceStartup() - fired;
      break;
    }
  }
  EXPECT_TRUE(rodeTheBullet);
  EXPECT_EQ(DamageManager::KilledAnimal, 1);
  // Stays at -1 when the loop runs out without the panel.
  ASSERT_GT(opened, 0.0) << "the success panel never opened";
  EXPECT_LT(opened, 15.0);
  EXPECT_GT(opened, 2.0) << "the shot is shown in slow motion first";
}

TEST_F(FinishingShot, AThermalUseStillRunningShowsAgainWhenTheScopeViewReturns) {
  engine::GameObject* heat = engine.createObject("AnimalCamera");
  auto* heatCamera = heat->addComponent<engine::Camera>();
  LevelsHandler* levels = LevelsHandler::instance.get();
  // The built rig has no thermal camera, so one is attached to the handler here before the view is
  // switched on.
  levels->AnimalCamera = heat;
  LevelsHandler::isInfrared = true;
  // Applies the flag set above; the camera must be on before the shot, or its return could not be
  // tested.
  levels->Infrared();
  ASSERT_TRUE(heatCamera->enabled());
  // The animal survives the shot: the level goes on, and so does the thermal use.
  engine.find("animal")->getComponent<DamageManager>()->hp = 1000000;
  parts.handler->Shoot();
  ASSERT_TRUE(follow::followChk);
  bool rode = false;
  bool returned = false;
  for (int i = 0; i < int(20.0 / kFrame) && !returned; ++i) {
    engine.runFrame();
    if (parts.followCamera->enabled()) {
      rode = true;
      // Checked in each frame of the ride, so even a brief flash of the thermal view fails.
      EXPECT_FALSE(heatCamera->enabled()) << "the bullet's picture shows no heat";
    }
    // The follow camera is also off before the ride begins, so its being off counts as the return
    // only once it has been on.
    returned = rode && !parts.followCamera->enabled();
  }
  ASSERT_TRUE(returned) << "the scope view never returned";
  EXPECT_TRUE(heatCamera->enabled()) << "thermal vision shows again with the scope's view";
}

}  // namespace
}  // namespace game::testing
