/*
 * Checks how the two look components turn drag amounts into rig and pivot angles, and how the gun
 * variant handles the pointer lock. A test adds a component to the fixture's rig, feeds a drag
 * that also runs one frame, then compares the stored angles with the rotations of the transforms.
 * The expected numbers rest on 1.5 degrees per unit of drag, with an upward drag lowering the
 * tilt, and on a tilt range of -45 to 75. Settings changed between two drags take effect in the
 * next frame.
 */
#include "camera/FreeLookCam.h"

#include <gtest/gtest.h>

#include "camera/FreeLookCamFor_Gun.h"
#include "input/input.h"
#include "rifle/FPSController.h"
#include "rig_fixture.h"

namespace game {
namespace {

using testing::RigFixture;
using testing::signedAngle;

class FreeLookCamTest : public RigFixture {
 protected:
  // The component is added by each test and not by the fixture, so that a test can pose the
  // transforms first.
  FreeLookCam* addRig() { return rig->addComponent<FreeLookCam>(); }
  // Euler angles can be read back as 345 for a tilt of -15, so both helpers bring them into the
  // signed range before comparing.
  float pivotTilt() const { return signedAngle(pivot->transform()->localEulerAngles().x); }
  float rigYaw() const { return signedAngle(rig->transform()->localEulerAngles().y); }
};

TEST_F(FreeLookCamTest, CreationFindsCameraAndPivotAndRecordsPoses) {
  // The poses must be set before addRig(), because the component records them when it is created.
  pivot->transform()->setLocalEulerAngles({0, 30, 10});
  rig->transform()->setLocalEulerAngles({0, 20, 0});
  FreeLookCam* cam = addRig();
  EXPECT_EQ(cam->m_Cam.get(), camera);
  EXPECT_EQ(cam->m_Pivot.get(), pivot->transform());
  // 50 is the rig's yaw of 20 plus the pivot's own 30, so m_PivotEulers holds world angles, while
  // m_PivotTargetRot below holds the local 30.
  EXPECT_NEAR(cam->m_PivotEulers.y, 50.0f, 1e-3f);
  EXPECT_NEAR(cam->m_PivotEulers.z, 10.0f, 1e-3f);
  EXPECT_NEAR(signedAngle(engine::quatToEuler(cam->m_TransformTargetRot).y), 20.0f, 1e-3f);
  EXPECT_NEAR(signedAngle(engine::quatToEuler(cam->m_PivotTargetRot).y), 30.0f, 1e-3f);
}

TEST_F(FreeLookCamTest, SidewaysDragTurnsTheRigAndKeepsThePivotsYawAndRoll) {
  FreeLookCam* cam = addRig();
  drag(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 15.0f);
  EXPECT_NEAR(rigYaw(), 15.0f, 1e-3f);
  // Drags add up: 15 + (-4 x 1.5) = 9.
  drag(-4.0f, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 9.0f);
  EXPECT_NEAR(rigYaw(), 9.0f, 1e-3f);
  EXPECT_NEAR(signedAngle(pivot->transform()->localEulerAngles().y), 0.0f, 1e-3f);
}

TEST_F(FreeLookCamTest, TiltFollowsTheDragWithinTheLimits) {
  struct Case {
    const char* what;
    float startTilt;
    float y;
    float tilt;
  };
  const Case cases[] = {
      {"drag up looks up", 0.0f, 10.0f, -15.0f},
      {"drag down looks down", 0.0f, -10.0f, 15.0f},
      {"held at the lower limit of -45", -40.0f, 10.0f, -45.0f},
      {"at 75 and still dragging down stays at 75", 75.0f, -1.0f, 75.0f},
      {"a long drag down stops at 75", 0.0f, -60.0f, 75.0f},
      {"no drag keeps the tilt", 30.0f, 0.0f, 30.0f},
  };
  FreeLookCam* cam = addRig();
  for (const Case& c : cases) {
    // One rig serves all cases, so the tilt is overwritten before each drag to keep a case
    // independent of the one before. The second limit case, for example, computes 75 + 1.5 = 76.5
    // and is held at 75.
    cam->m_TiltAngle = c.startTilt;
    drag(0.0f, c.y);
    EXPECT_FLOAT_EQ(cam->m_TiltAngle, c.tilt) << c.what;
    EXPECT_NEAR(pivotTilt(), c.tilt, 1e-2f) << c.what;
  }
}

TEST_F(FreeLookCamTest, AutoReturnSetsTheTiltFromTheDragAndSpringsBack) {
  FreeLookCam* cam = addRig();
  cam->m_VerticalAutoReturn = true;
  struct Step {
    float y;
    float tilt;
  };
  // Up to -m_TiltMin by an upward drag, down to m_TiltMax by a downward one; the factor is
  // clamped, and a still finger brings the tilt back to level.
  const Step steps[] = {{0.5f, -22.5f}, {0.0f, 0.0f},   {-0.5f, 37.5f},
                        {3.0f, -45.0f}, {-2.0f, 75.0f}, {0.0f, 0.0f}};
  for (const Step& step : steps) {
    drag(0.0f, step.y);
    EXPECT_FLOAT_EQ(cam->m_TiltAngle, step.tilt) << "y = " << step.y;
    EXPECT_NEAR(pivotTilt(), step.tilt, 1e-2f) << "y = " << step.y;
  }
}

TEST_F(FreeLookCamTest, StandsStillOnlyWhileTimeIsStopped) {
  FreeLookCam* cam = addRig();
  engine::Time::setTimeScale(0.0f);
  drag(10.0f, 10.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, 0.0f);
  EXPECT_NEAR(rigYaw(), 0.0f, 1e-4f);

  // The play scene's near-freeze (the level not started yet) still lets the player look.
  engine::Time::setTimeScale(0.0000001f);
  // The look angle ends at 15 and not 30, which also shows that the drag made while time stood
  // still was dropped and not saved up.
  drag(10.0f, 10.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 15.0f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, -15.0f);
}

TEST_F(FreeLookCamTest, ZoomingInSlowsTheTurnByTheFieldOfView) {
  FreeLookCam* cam = addRig();
  EXPECT_FLOAT_EQ(cam->wideFieldOfView, 60.0f);
  camera->setFieldOfView(15.0f);
  // The scale is the current field of view over the one at creation, 15 / 60 = 0.25, so the drag
  // gives 10 x 1.5 x 0.25 = 3.75 sideways and 4 x 1.5 x 0.25 = 1.5 of tilt.
  EXPECT_EQ(cam->turnScale(), engine::vec2(0.25f));
  drag(10.0f, 4.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 3.75f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, -1.5f);

  // A field of view wider than the one at creation never speeds the turn up.
  camera->setFieldOfView(90.0f);
  // 90 / 60 would be 1.5, but the scale is capped at 1.
  EXPECT_EQ(cam->turnScale(), engine::vec2(1.0f));
  cam->zoomScaledTurning = false;
  camera->setFieldOfView(15.0f);
  EXPECT_EQ(cam->turnScale(), engine::vec2(1.0f));
}

TEST_F(FreeLookCamTest, WithAViewControllerItsSensitivityScalesTheTurn) {
  FreeLookCam* cam = addRig();
  auto* view = engine.createObject("View")->addComponent<FPSController>();
  view->sensitivityXMult = 0.2f;
  view->sensitivityYMult = 0.5f;
  // The controller's multipliers hold even at a zoomed field of view.
  camera->setFieldOfView(15.0f);
  // 10 x 1.5 x 0.2 = 3 and 4 x 1.5 x 0.5 = 3. Had the zoom factor of 0.25 been applied as well,
  // both would be 0.75.
  drag(10.0f, 4.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 3.0f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, -3.0f);

  // A disabled controller no longer counts, and the scale falls back to the field of view.
  view->setEnabled(false);
  EXPECT_EQ(cam->turnScale(), engine::vec2(0.25f));
}

TEST_F(FreeLookCamTest, SmoothingEasesTowardTheTarget) {
  FreeLookCam* cam = addRig();
  cam->m_TurnSmoothing = 6.0f;
  drag(20.0f, 0.0f);  // look angle 30, eased by 6 x 1/60 = a tenth of the way
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 30.0f);
  EXPECT_NEAR(rigYaw(), 3.0f, 0.05f);
  // Idle frames leave the look angle at 30 while the rig closes about a tenth of the remaining gap
  // in each, so after 120 of them next to nothing is left.
  for (int i = 0; i < 120; ++i) drag(0.0f, 0.0f);
  EXPECT_NEAR(rigYaw(), 30.0f, 0.05f);
}

class FreeLookCamForGunTest : public RigFixture {
 protected:
  // The rifle is a root object outside the rig's hierarchy, so a turn of the rig cannot reach it
  // through a parent.
  FreeLookCamForGunTest() { rifle = engine.createObject("Rifle"); }
  engine::GameObject* rifle = nullptr;
};

TEST_F(FreeLookCamForGunTest, TurnsTheRifleNotItselfAndIgnoresTheVerticalDrag) {
  auto* cam = rig->addComponent<FreeLookCamFor_Gun>();
  cam->ObjtoRotate = rifle;
  drag(10.0f, 10.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 15.0f);
  EXPECT_NEAR(signedAngle(rifle->transform()->localEulerAngles().y), 15.0f, 1e-3f);
  EXPECT_NEAR(signedAngle(rig->transform()->localEulerAngles().y), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, 0.0f);
  EXPECT_NEAR(signedAngle(pivot->transform()->localEulerAngles().x), 0.0f, 1e-4f);
}

TEST_F(FreeLookCamForGunTest, ATiltSetOutsideTheLimitsIsClampedInTheFirstFrame) {
  auto* cam = rig->addComponent<FreeLookCamFor_Gun>();
  cam->m_TiltAngle = 80.0f;
  // An idle frame is enough: the clamp is part of the per-frame step and not of setting the field,
  // and the pivot takes the clamped value in the same frame.
  drag(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_TiltAngle, 75.0f);
  EXPECT_NEAR(signedAngle(pivot->transform()->localEulerAngles().x), 75.0f, 1e-2f);

  // With auto-return nothing holds it.
  auto* other = engine.createObject("Other")->addComponent<FreeLookCamFor_Gun>();
  other->m_VerticalAutoReturn = true;
  other->m_TiltAngle = 80.0f;
  drag(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(other->m_TiltAngle, 80.0f);
}

TEST_F(FreeLookCamForGunTest, StandsStillWhileTimeIsStoppedButStillRelocksThePointer) {
  auto* cam = rig->addComponent<FreeLookCamFor_Gun>();
  cam->ObjtoRotate = rifle;
  engine::Time::setTimeScale(0.0f);
  drag(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(cam->m_LookAngle, 0.0f);
  EXPECT_NEAR(signedAngle(rifle->transform()->localEulerAngles().y), 0.0f, 1e-4f);

  // The flag is set after creation, so only the click below can lock the pointer. Time is still
  // stopped here.
  cam->m_LockCursor = true;
  engine::Input::setPointerLocked(false);
  auto& input = engine::InputSystem::of(engine);
  input.push(engine::InputEvent::pointerDown({10, 10}));
  engine.runFrame();
  // Pressing alone does not lock; the lock comes with the release.
  EXPECT_FALSE(engine::Input::pointerLocked());
  input.push(engine::InputEvent::pointerUp({10, 10}));
  engine.runFrame();
  EXPECT_TRUE(engine::Input::pointerLocked());
  EXPECT_FALSE(engine::Input::cursorVisible());
}

TEST_F(FreeLookCamForGunTest, LocksThePointerWhenCreatedAndFreesItWhenDisabled) {
  FreeLookCamFor_Gun* cam = nullptr;
  {
    // Inside a build the flag is set before the rig is created, as a scene sets it.
    engine::Engine::BuildScope build(engine);
    cam = rig->addComponent<FreeLookCamFor_Gun>();
    cam->m_LockCursor = true;
  }
  // This has to come after the build scope closes, since the rig is created, and reads the flag,
  // only then.
  EXPECT_TRUE(engine::Input::pointerLocked());
  EXPECT_FALSE(engine::Input::cursorVisible());
  cam->setEnabled(false);
  EXPECT_FALSE(engine::Input::pointerLocked());
  EXPECT_TRUE(engine::Input::cursorVisible());

  // Without the flag the rig frees the pointer when created.
  engine::Input::setPointerLocked(true);
  engine::Input::setCursorVisible(false);
  engine.createObject("Free")->addComponent<FreeLookCamFor_Gun>();
  EXPECT_FALSE(engine::Input::pointerLocked());
  EXPECT_TRUE(engine::Input::cursorVisible());
}

}  // namespace
}  // namespace game
