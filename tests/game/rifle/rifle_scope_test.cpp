/*
 * Checks the scope's zoom steps, readout, overlays, field of view and look sensitivity, and what
 * the slider and a reload do to them. Zooming and IndexZoom hold the state that Zoom, ZoomToggle,
 * ZoomDelta and the slider change. Overlays switch inside the call, while the field of view, the
 * sensitivity and the weapon camera follow in later frames, so tests of those run the engine in
 * between. Tests with a rig run two frames before they touch the rifle.
 */
#include <string>
#include <vector>

#include "rifle_fixture.h"

namespace game::testing {
namespace {

TEST(RifleScope, ZoomReadOutIsFiveTimesTheSliderValue) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "0X"}, {1.0f, "5X"}, {2.0f, "10X"}, {3.0f, "15X"}, {7.0f, "35X"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Gun::zoomReadout(value), text) << value;
}

TEST(RifleScope, SliderAtThreeOfFiveStepsZoomsToStepThreeAndReads15X) {
  RifleRig rig;
  GamePlay_GUI_Handler& gui = rig.addInterface();
  rig.engine.runFrames(2);
  ASSERT_EQ(rig.slider->maxValue(), 4.0f) << "the handler gives the slider the rifle's steps";
  // The slider is shown by hand because nothing has raised the scope yet. Moving it to 3 does
  // that, picks step 3 and reads 3 × 5 = 15X.
  rig.slider->gameObject()->setActive(true);
  rig.slider->setValue(3.0f);
  EXPECT_EQ(rig.gun->IndexZoom, 3);
  EXPECT_TRUE(rig.gun->Zooming);
  EXPECT_FALSE(rig.aim->gameObject()->activeSelf());
  EXPECT_EQ(gui.ZoomText->text(), "15X");
  rig.engine.runFrame();
  EXPECT_EQ(rig.slider->value(), 3.0f) << "a raised scope keeps the slider";
}

TEST(RifleScope, ZoomToggleStepsUpAndLowersTheScopePastTheLastStep) {
  struct Case {
    bool zooming;
    int index;
    bool zoomingAfter;
    int indexAfter;
  };
  // A lowered scope comes up at step 1, not 0. Step 4 is the last, so toggling there lowers the
  // scope and resets the step to 0.
  const std::vector<Case> cases = {
      {false, 0, true, 1}, {true, 2, true, 3}, {true, 3, true, 4}, {true, 4, false, 0}};
  RifleRig rig;
  rig.engine.runFrames(2);
  for (const Case& c : cases) {
    // Both fields are written before each call, so a row does not depend on the one before it
    // although they share a rig.
    rig.gun->Zooming = c.zooming;
    rig.gun->IndexZoom = c.index;
    rig.gun->ZoomToggle();
    EXPECT_EQ(rig.gun->Zooming, c.zoomingAfter) << "from step " << c.index;
    EXPECT_EQ(rig.gun->IndexZoom, c.indexAfter) << "from step " << c.index;
  }
}

TEST(RifleScope, ZoomDeltaStaysInsideTheStepsAndOnlyOnTheActiveRifle) {
  RifleRig rig;
  rig.engine.runFrames(2);
  Gun& gun = *rig.gun;
  // Five steps make 4 the highest index, so adding 1 leaves it there.
  gun.IndexZoom = 4;
  gun.ZoomDelta(1);
  EXPECT_EQ(gun.IndexZoom, 4);
  gun.ZoomDelta(-1);
  EXPECT_EQ(gun.IndexZoom, 3);
  gun.IndexZoom = 0;
  gun.ZoomDelta(0);
  EXPECT_EQ(gun.IndexZoom, 0);
  // From step 0 an active rifle could go up by one, so an unchanged index shows that the inactive
  // state blocked the call.
  gun.Active = false;
  gun.ZoomDelta(1);
  EXPECT_EQ(gun.IndexZoom, 0);
}

TEST(RifleScope, ZoomShowsTheScopeOverlaysAndHidesTheMark) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  EXPECT_TRUE(rig.gun->Zooming);
  EXPECT_TRUE(rig.scopeOverlay->gameObject()->activeSelf());
  EXPECT_TRUE(rig.slider->gameObject()->activeSelf());
  EXPECT_FALSE(rig.aim->gameObject()->activeSelf());
  // The same call raises and lowers the scope. No frame runs in between, so the overlays must
  // change within the call.
  rig.gun->Zoom();
  EXPECT_FALSE(rig.gun->Zooming);
  EXPECT_FALSE(rig.scopeOverlay->gameObject()->activeSelf());
  EXPECT_FALSE(rig.slider->gameObject()->activeSelf());
  EXPECT_TRUE(rig.aim->gameObject()->activeSelf());
}

TEST(RifleScope, FieldOfViewClosesATenthOfTheGapEachFrameAndTheSensitivityFollows) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  rig.gun->IndexZoom = 2;  // 11 degrees
  rig.engine.runFrame();
  // One frame covers a tenth of the way from 60 to 11 degrees: 60 - 4.9 = 55.1.
  EXPECT_NEAR(rig.view->fieldOfView(), 60.0f + (11.0f - 60.0f) / 10.0f, 1e-4f);
  // The sensitivity follows the step's target of 11 degrees, not the current 55.1: 11 × 0.16 / 10
  // = 0.176.
  EXPECT_NEAR(rig.gun->MouseSensitiveZoom, 11.0f * 0.16f / 10.0f, 1e-6f);
  // The look rig is checked one frame later, once it has had a frame to take over the gun's new
  // value.
  rig.engine.runFrame();
  EXPECT_FLOAT_EQ(rig.fps->sensitivityXMult, rig.gun->MouseSensitiveZoom);
  EXPECT_FLOAT_EQ(rig.fps->sensitivityYMult, rig.gun->MouseSensitiveZoom);
  EXPECT_TRUE(rig.fps->Noise);
  // The gap shrinks by a factor of 0.9 per frame, so of the first 49 degrees about 0.0001 is left
  // by now, well inside the tolerance.
  rig.engine.runFrames(120);
  EXPECT_NEAR(rig.view->fieldOfView(), 11.0f, 0.01f);

  rig.gun->Zoom();
  rig.engine.runFrames(120);
  EXPECT_NEAR(rig.view->fieldOfView(), 60.0f, 0.01f);
  EXPECT_FLOAT_EQ(rig.fps->sensitivityXMult, rig.gun->MouseSensitive);
  EXPECT_FALSE(rig.fps->Noise);
}

TEST(RifleScope, ReloadLowersTheScope) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  rig.gun->Reload();
  rig.engine.runFrames(2);
  EXPECT_FALSE(rig.gun->Zooming);
  // Reload clears Zooming without hiding the overlays, unlike a second call to Zoom.
  EXPECT_TRUE(rig.scopeOverlay->gameObject()->activeSelf()) << "the overlays keep their state";
}

TEST(RifleScope, ScopeHidesTheWeaponViewAfterAThirdOfASecond) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  rig.engine.runFrames(10);  // 0.2 s
  EXPECT_TRUE(rig.gunCam->enabled());
  // The switch falls between the two checks, at 0.2 s and 0.4 s after the scope went up.
  rig.engine.runFrames(10);
  EXPECT_FALSE(rig.gunCam->enabled());
  EXPECT_TRUE(rig.scopeOverlay->gameObject()->activeSelf());
  rig.gun->Zoom();
  // Lowering has no such delay: the weapon camera is back within two frames.
  rig.engine.runFrames(2);
  EXPECT_TRUE(rig.gunCam->enabled());
}

}  // namespace
}  // namespace game::testing
