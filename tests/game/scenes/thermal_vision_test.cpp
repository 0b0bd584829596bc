/*
 * Plays levels past the briefing and follows the thermal power through its cycle: the button
 * starts it, a countdown in LevelsHandler runs it down, and the button then rests before it can be
 * used again. The static flag LevelsHandler::isInfrared tells whether the power is on, and
 * infraTime how much of it is left. The camera wash, the second camera, the bar, the animals'
 * materials and their outlines must all follow that one state. Near its end the timing matters to
 * the frame, so the tests wait on infraTime rather than counting frames.
 */
#include <gtest/gtest.h>

#include "camera/AnimalHighlight.h"
#include "camera/InfraredHandler.h"
#include "content/ThermalLook.h"
#include "core/time.h"
#include "level/LevelsHandler.h"
#include "play_fixture.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "render/mesh_renderer.h"
#include "state/Layers.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/slider.h"

namespace game {
namespace {

class ThermalVisionTest : public PlayFixture {
 protected:
  // Plays `level` past its briefing.
  void hunt(int level) {
    play(level);
    tap("OkButton");
  }

  // This and the next two helpers dereference what they find, so they may be called only once
  // hunt() has loaded the scene.
  engine::ColorTintFilter* wash() const {
    return engine_->find("MainCamera")->getComponent<engine::ColorTintFilter>();
  }
  engine::Camera* animalCamera() const {
    return engine_->find("AnimalCamera")->getComponent<engine::Camera>();
  }
  engine::Button* button() const {
    return engine_->find("ThermalButton")->getComponent<engine::Button>();
  }
  bool powerShowing() const {
    return wash()->isActiveAndEnabled() && animalCamera()->isActiveAndEnabled();
  }

  // Whether every part of the animal's model wears the thermal material.
  static bool wearsThermal(engine::GameObject& animal) {
    // The model is the animal's first child; a changed child order in the prefab would make this
    // look at the wrong object.
    auto* model = animal.transform()->child(0)->gameObject();
    const auto renderers = model->getComponentsInChildren<engine::Renderer>(true);
    // Without this a model with no renderers would count as hot, since the loop would find nothing
    // cold.
    if (renderers.empty()) return false;
    for (auto* renderer : renderers) {
      const auto& material = renderer->sharedMaterial();
      // A material counts as thermal when its _Heat is above zero; one cold or bare part makes the
      // whole animal count as not hot.
      if (!material || material->getFloat("_Heat") <= 0.0f) return false;
    }
    return true;
  }
  static std::vector<bool> partsActive(engine::GameObject& animal) {
    std::vector<bool> active;
    for (const auto& part : animal.getComponent<InfraredHandler>()->InfraradParts) {
      // An empty slot counts as an inactive part, so the positions in the list stay aligned.
      active.push_back(part && part->activeSelf());
    }
    return active;
  }
};

TEST_F(ThermalVisionTest, TheButtonGivesFiveSecondsOfThermalThenRestsFiveMore) {
  hunt(3);
  ASSERT_FALSE(powerShowing());
  // Taken before the tap, which runs a frame itself; the times below are all measured from here.
  const double pressedAt = gameTime();
  tap("ThermalButton");
  EXPECT_TRUE(LevelsHandler::isInfrared);
  EXPECT_TRUE(powerShowing()) << "the wash and the animal camera come on with the power";
  EXPECT_FALSE(button()->interactable()) << "locked while the power runs";
  auto* bar = engine_->find("ThermalBar")->getComponent<engine::Image>();
  EXPECT_GT(bar->fillAmount(), 0.9f);

  ASSERT_TRUE(runUntil([&] { return gameTime() - pressedAt > 2.5; }, 10.0));
  // About 2.5 of 5 s have passed, so half the bar is left.
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f) << "the bar drains with the power";
  ASSERT_TRUE(runUntil([] { return !LevelsHandler::isInfrared; }, 10.0));
  EXPECT_NEAR(gameTime() - pressedAt, 5.0, 0.05);
  EXPECT_FALSE(powerShowing());
  EXPECT_FALSE(button()->interactable()) << "the button rests as long as the power ran";

  ASSERT_TRUE(runUntil([&] { return button()->interactable(); }, 10.0));
  // 5 s of power plus 5 s of rest; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(gameTime() - pressedAt, 10.0, 0.05);
  // Ready again: a second use works like the first.
  tap("ThermalButton");
  EXPECT_TRUE(powerShowing());
}

TEST_F(ThermalVisionTest, TheKeyboardTPressesTheButtonOnlyWhenItIsReady) {
  hunt(3);
  input_->push(engine::InputEvent::keyDown(engine::Key::T));
  engine_->runFrame();
  input_->push(engine::InputEvent::keyUp(engine::Key::T));
  engine_->runFrame();
  EXPECT_TRUE(LevelsHandler::isInfrared);
  LevelsHandler* levels = LevelsHandler::instance.get();
  const float left = levels->infraTime;
  input_->push(engine::InputEvent::keyDown(engine::Key::T));
  engine_->runFrame();
  // The time left must have gone on falling; a refill would have raised it.
  EXPECT_LT(levels->infraTime, left) << "a locked button does not refill the power";
}

TEST_F(ThermalVisionTest, AnimalsGlowHotForTheUseAndSwitchBackInItsLastMoments) {
  hunt(3);
  const auto herd = animals();
  ASSERT_FALSE(herd.empty());
  for (auto* animal : herd) EXPECT_FALSE(wearsThermal(*animal));
  tap("ThermalButton");
  engine_->runFrame();
  for (auto* animal : herd) EXPECT_TRUE(wearsThermal(*animal)) << animal->name();

  LevelsHandler* levels = LevelsHandler::instance.get();
  // Steps of 1/60 s cannot jump from 0.3 past 0.2, so this stops just before the animals switch
  // back, and the wait for 0.15 stops just after.
  ASSERT_TRUE(runUntil([&] { return levels->infraTime < 0.3f; }, 10.0));
  for (auto* animal : herd) EXPECT_TRUE(wearsThermal(*animal));
  ASSERT_TRUE(runUntil([&] { return levels->infraTime < 0.15f; }, 1.0));
  for (auto* animal : herd) {
    EXPECT_FALSE(wearsThermal(*animal)) << "back in its coat in the last 0.2 s";
    EXPECT_TRUE(animal->getComponent<InfraredHandler>()->IsStandred);
  }
  // 0.5 s later each animal is ready for the next use.
  ASSERT_TRUE(runUntil([&] { return !herd[0]->getComponent<InfraredHandler>()->isInfrared; }, 1.0));
  tap("ThermalButton");
  // The animals are ready about 5.3 s after the first press, but the button stays locked until 10
  // s, so the next use has to wait for the button.
  ASSERT_TRUE(runUntil([&] { return button()->interactable(); }, 12.0));
  tap("ThermalButton");
  engine_->runFrame();
  for (auto* animal : herd) EXPECT_TRUE(wearsThermal(*animal)) << "the next use switches it again";
}

TEST_F(ThermalVisionTest, EveryAnimalIsOutlinedWhileThePowerIsOn) {
  hunt(3);
  // The view looks at the sky: no animal is under the crosshair.
  engine_->find("MainCamera")->transform()->setEulerAngles({-60, 0, 0});
  const auto herd = animals();
  ASSERT_FALSE(herd.empty());
  const auto outlined = [](engine::GameObject& animal) {
    return animal.getComponent<AnimalHighlight>()->shown();
  };
  engine_->runFrame();
  for (auto* animal : herd) EXPECT_FALSE(outlined(*animal));
  tap("ThermalButton");
  engine_->runFrame();
  for (auto* animal : herd) {
    EXPECT_TRUE(outlined(*animal)) << animal->name();
    EXPECT_TRUE(wearsThermal(*animal)) << "outlined in its thermal look";
  }
  ASSERT_TRUE(runUntil([] { return !LevelsHandler::isInfrared; }, 10.0));
  engine_->runFrame();
  for (auto* animal : herd) {
    EXPECT_FALSE(outlined(*animal));
    EXPECT_FALSE(wearsThermal(*animal));
  }
}

TEST_F(ThermalVisionTest, ALongFrameOverTheLastMomentsLeavesTheAnimalsHotUntilTheNextUse) {
  hunt(3);
  const auto herd = animals();
  ASSERT_FALSE(herd.empty());
  tap("ThermalButton");
  LevelsHandler* levels = LevelsHandler::instance.get();
  ASSERT_TRUE(runUntil([&] { return levels->infraTime < 0.3f; }, 10.0));
  // Together with the next check this proves the setup: with 0.28 s left at normal speed, a step
  // of 0.33 s ends at about -0.05, so no frame ever falls inside the window.
  ASSERT_GT(levels->infraTime, 0.2f);
  // One frame of 1/3 s jumps straight from above the 0.2 s window to below zero.
  ASSERT_LT(levels->infraTime - engine::Time::timeScale() / 3.0f, 0.0f);
  clock_->setStep(1.0 / 3.0);
  while (LevelsHandler::isInfrared) engine_->runFrame();
  // The normal step must be back before the next line, so that 60 frames make one second, longer
  // than the 0.5 s the animals take to get ready.
  clock_->setStep(1.0 / 60.0);
  engine_->runFrames(60);
  for (auto* animal : herd) EXPECT_TRUE(wearsThermal(*animal)) << "the window was skipped";
}

TEST_F(ThermalVisionTest, AnAnimalSpawnedWhileThePowerIsOnIsHotFromItsFirstFrame) {
  hunt(3);
  tap("ThermalButton");
  engine_->runFrame();
  LevelsHandler* levels = LevelsHandler::instance.get();
  engine::GameObject* templ = levels->TargetsObject->transform()->child(0)->gameObject();
  // Created after the press, so the animal has to take its look from the current state of the
  // power and not from the moment it was switched on.
  engine::GameObject* late = engine::instantiate(*templ, {0, 0, 30}, {});
  engine_->runFrame();
  EXPECT_TRUE(wearsThermal(*late));
}

TEST_F(ThermalVisionTest, TheLevelDecidesWhichThermalPartsShow) {
  const struct {
    int level;
    std::vector<bool> parts;
  } cases[] = {{12, {false, false, true}},
               {2, {false, false, true}},
               {15, {true, false, false}},
               {3, {true, true, true}}};
  // Each round loads another level, so the herd has to be fetched again; animals of the round
  // before are gone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    hunt(c.level);
    const auto herd = animals();
    ASSERT_FALSE(herd.empty());
    for (auto* animal : herd) {
      ASSERT_GE(animal->getComponent<InfraredHandler>()->InfraradParts.size(),
                std::size_t(ThermalLook::kPartCount));
      // Compares length as well as flags, so exactly three parts are expected, in the order of the
      // list.
      EXPECT_EQ(partsActive(*animal), c.parts);
    }
  }
}

TEST_F(ThermalVisionTest, OnlyTheAnimalCameraDrawsTheHeatGlows) {
  hunt(3);
  for (auto* camera : engine_->findObjectsOfType<engine::Camera>(true)) {
    const bool heat = camera->cullingMask() & (1u << Layers::kHeat);
    // Equality checks both ways: AnimalCamera must have the heat bit in its mask, and no other
    // camera may have it.
    EXPECT_EQ(heat, camera->gameObject()->name() == "AnimalCamera") << camera->gameObject()->name();
  }
}

TEST_F(ThermalVisionTest, TheAnimalCameraZoomsWithTheScopeInTheSameFrame) {
  hunt(3);
  tap("ThermalButton");
  tap("ZoomButton");
  auto* view = engine_->find("MainCamera")->getComponent<engine::Camera>();
  const float wide = view->fieldOfView();
  for (int frame = 0; frame < 40; ++frame) {
    engine_->runFrame();
    // Compared after every frame, because a camera that copied the view one frame late would match
    // again once the zoom had settled.
    ASSERT_FLOAT_EQ(animalCamera()->fieldOfView(), view->fieldOfView()) << frame;
  }
  // Keeps the loop above from passing on a view that never moved: from 60 degrees it must have
  // come below 42.
  EXPECT_LT(view->fieldOfView(), wide * 0.7f) << "the scope did zoom";
}

}  // namespace
}  // namespace game
