/*
 * Checks the aiming rig that addAimRig adds to a player: a pivot between player and view camera, a
 * drag area that turns the view, and a zoom slider with its gauge. The fixture builds the player,
 * its camera and the controls canvas and then adds the rig. Tests schedule pointer input from the
 * engine's current real time, run frames so that it is played, and read back angles, transforms
 * and slider values.
 */
#include "scenes/AimRig.h"

#include <gtest/gtest.h>

#include "camera/CurveSlider.h"
#include "camera/FreeLookCam.h"
#include "core/clock.h"
#include "core/statics.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "scenes/UiBuilder.h"
#include "ui/drag_area.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/ui_system.h"

namespace game {
namespace {

// A player turned to a yaw of 90 with its view camera at eye height, a controls canvas,
// and the aiming rig added as the play scene adds it.
class AimRigTest : public ::testing::Test {
 protected:
  AimRigTest() {
    engine::StaticReset::resetAll();
    input = &engine::InputSystem::of(engine);
    engine::UiSystem::of(engine);
    engine::Engine::BuildScope build(engine);
    UiBuilder ui(engine);
    ui.canvas("HUD", 0);
    controls = ui.canvas("ControlsCanvas", 1);
    player = engine.createObject("Player");
    player->transform()->setEulerAngles({0, 90, 0});
    view = engine.createObject("MainCamera", player->transform());
    view->transform()->setLocalPosition({0, 1.6f, 0});
    view->addComponent<engine::Camera>();
    // Comes last because the rig looks for a camera under the player and adds nothing when there
    // is none.
    parts = addAimRig(engine, *player, *controls);
  }

  // A finger dragged from `from` to `to` (pixels) over a quarter second, then run out.
  void drag(engine::vec2 from, engine::vec2 to) {
    input->script().drag(engine.time().realTime, from, to, 0.25, 10);
    engine.runFrames(30);
  }

  // A world direction, so it combines the player's yaw with the pivot's tilt.
  engine::vec3 lookDirection() const { return view->transform()->forward(); }

  engine::Engine engine;
  engine::InputSystem* input = nullptr;
  engine::GameObject* controls = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* view = nullptr;
  AimRigParts parts;
};

TEST_F(AimRigTest, PutsThePivotBetweenThePlayerAndItsCameraAtTheSamePlace) {
  ASSERT_TRUE(parts.look && parts.pivot && parts.dragArea && parts.zoomSlider && parts.zoomGauge);
  EXPECT_EQ(view->transform()->parent(), parts.pivot);
  EXPECT_EQ(parts.pivot->parent(), player->transform());
  EXPECT_EQ(parts.look->m_Pivot.get(), parts.pivot);
  // The camera now hangs from the pivot, but its world height must still be the 1.6 it was given
  // under the player.
  EXPECT_NEAR(view->transform()->position().y, 1.6f, 1e-5f);
  // Still looking along the player's yaw of 90 (+x) after the first frames.
  engine.runFrames(2);
  EXPECT_NEAR(lookDirection().x, 1.0f, 1e-4f);
}

TEST_F(AimRigTest, DraggingTheScreenTurnsAndTiltsTheView) {
  // One frame runs first, so the rig has started before the finger goes down.
  engine.runFrame();
  // 144 pixels of a 720-pixel screen are 10 axis units: 15 degrees at 1.5 per unit.
  drag({640, 360}, {640 - 144, 360});
  EXPECT_NEAR(parts.look->m_LookAngle, 75.0f, 1e-2f);
  EXPECT_NEAR(player->transform()->eulerAngles().y, 75.0f, 1e-2f);

  // An upward drag of the same length tilts by the same 15 degrees, and a negative angle looks up.
  // The view's y is then sin 15, about 0.259, just over the 0.25 asked for.
  drag({640, 300}, {640, 300 + 144});
  EXPECT_NEAR(parts.look->m_TiltAngle, -15.0f, 1e-2f);
  EXPECT_GT(lookDirection().y, 0.25f);
}

TEST_F(AimRigTest, TheControlsStayAboveTheDragArea) {
  engine::Button* fire = UiBuilder(engine).button("FireButton", controls, UiBuilder::kBottomRight,
                                                  {-100, 100}, {120, 120}, "FIRE");
  int shots = 0;
  fire->onClick.addListener([&shots] { ++shots; });
  const engine::Rect rect = fire->getComponent<engine::RectTransform>()->screenRect();
  // The middle of the button, which also lies within the screen-wide drag area. If that area took
  // the tap, no shot would be counted.
  const engine::vec2 centre = rect.min() + rect.size() * 0.5f;
  input->script().tap(engine.time().realTime, centre);
  engine.runFrames(3);
  EXPECT_EQ(shots, 1);
  EXPECT_FLOAT_EQ(parts.look->m_LookAngle, 90.0f);
}

TEST_F(AimRigTest, TheZoomSliderStepsAndTheGaugeFollows) {
  parts.zoomSlider->setMaxValue(4.0f);
  const engine::Rect rect = parts.zoomSlider->getComponent<engine::RectTransform>()->screenRect();
  // Three quarters of the way up is step 3 of 4.
  input->script().tap(engine.time().realTime,
                      {rect.x + rect.width / 2, rect.y + rect.height * 0.76f});
  engine.runFrames(3);
  // The tap at 0.76 of the height gives 0.76 x 4 = 3.04, which snaps to 3. The gauge turns 3 of 4
  // into 75, and since 100 fills half the arc, the bar reads 0.75 x 0.5 = 0.375.
  EXPECT_FLOAT_EQ(parts.zoomSlider->value(), 3.0f);
  EXPECT_FLOAT_EQ(parts.zoomGauge->_ScopeValue, 75.0f);
  EXPECT_FLOAT_EQ(parts.zoomGauge->_Bar->fillAmount(), 0.375f);
  // The slider keeps the touch to itself, so zooming does not turn the view.
  EXPECT_FLOAT_EQ(parts.look->m_LookAngle, 90.0f);
}

TEST(AimRigWithoutCameraTest, AddsNothingWhenThePlayerHasNoViewCamera) {
  engine::StaticReset::resetAll();
  engine::Engine engine;
  engine::GameObject* player = engine.createObject("Player");
  engine::GameObject* controls = engine.createObject("Controls");
  // Catches a pivot or control left behind by a rig that gave up halfway; the last check does the
  // same for a component on the player.
  const std::size_t before = engine.objects().size();
  AimRigParts parts = addAimRig(engine, *player, *controls);
  EXPECT_FALSE(parts.look);
  EXPECT_FALSE(parts.zoomSlider);
  EXPECT_EQ(engine.objects().size(), before);
  EXPECT_FALSE(player->getComponent<FreeLookCam>());
}

}  // namespace
}  // namespace game
