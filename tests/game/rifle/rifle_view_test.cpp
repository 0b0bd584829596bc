/*
 * Covers the offsets laid over the player's look, namely recoil, roll and scope sway, and the
 * handler that passes controls to the current rifle and switches between rifles. The offset is
 * read from rig.fps->viewOffset(), and its effect from the view's local rotation, which is the
 * look times that offset. Handler tests act on rig.handler and read the outcome from the guns, the
 * slider and the view camera. Offsets change over frames, whereas switching and putting away take
 * effect inside the call.
 */
#include <algorithm>
#include <cmath>

#include "rifle_fixture.h"

namespace game::testing {
namespace {

TEST(RifleView, ShotKicksTheViewUpAndItSettlesWithinAThirdOfASecond) {
  RifleRig rig;
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  rig.engine.runFrame();
  EXPECT_LT(rig.fps->viewOffset().x, -5.0f) << "negative pitch looks up";
  EXPECT_GT(rig.view->transform()->forward().y, 0.05f) << "the view looks up";
  rig.runReal(0.3);
  // After about 0.3 s at most 2 percent of the kick may remain.
  EXPECT_LT(rig.fps->stunY, 0.02f * rig.gun->KickPower);
  rig.runReal(0.2);
  // Comparing with zero leaves practically no tolerance, so the remainder must end at zero; one
  // that merely keeps shrinking would fail.
  EXPECT_FLOAT_EQ(rig.fps->stunY, 0.0f);
}

TEST(RifleView, RollOffsetEasesBackToZero) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.fps->localCameraRotationOffset = {0.0f, 0.0f, 20.0f};
  rig.engine.runFrame();
  const float first = rig.fps->localCameraRotationOffset.z;
  // One frame must take off part of the 20 degrees but less than half, which rules out both a jump
  // to zero and a roll that stands still.
  EXPECT_GT(first, 10.0f);
  EXPECT_LT(first, 20.0f);
  rig.runReal(1.0);
  EXPECT_FLOAT_EQ(rig.fps->localCameraRotationOffset.z, 0.0f);
}

TEST(RifleView, OffsetRidesOnWhateverTheLookRigWritesWithoutPilingUp) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.fps->localCameraRotationOffset = {0.0f, 0.0f, 10.0f};
  const engine::quat look = engine::eulerToQuat({5.0f, 40.0f, 0.0f});
  // The look is written once, as a look rig would do it, and the next frame must add the offset to
  // this value.
  rig.view->transform()->setLocalRotation(look);
  rig.engine.runFrame();
  // The offset stands on the right of the product, so it turns about the view's own axes after the
  // look has been applied.
  const engine::quat expected = look * engine::eulerToQuat(rig.fps->viewOffset());
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(rig.view->transform()->localRotation(), expected)), 1.0f, 1e-5f);
  // Nobody turns the view: once everything has settled, the look is back as it was.
  rig.runReal(2.0);
  // Returning to the look requires each frame to remove the previous offset before it adds the new
  // one. Otherwise the roll would add up frame after frame.
  EXPECT_NEAR(std::abs(glm::dot(rig.view->transform()->localRotation(), look)), 1.0f, 1e-5f);
}

// The largest sway angle over one full period.
float swayReach(RifleRig& rig) {
  float reach = 0.0f;
  // The conversion to int drops a partial last frame, so the span can be just under one period.
  for (int i = 0; i < int(rig.fps->NoisePeriod / RifleRig::kStep); ++i) {
    rig.engine.runFrame();
    reach = std::max(reach, glm::length(rig.fps->viewOffset()));
  }
  return reach;
}

TEST(RifleView, ScopeSwaysSlowlyAndLessWhileTheBreathIsHeld) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  // One second lets the scope's sway get going before a full period is measured.
  rig.runReal(1.0);
  const float breathing = swayReach(rig);
  EXPECT_GT(breathing, 0.5f * rig.fps->NoiseAmount);
  rig.handler->HoldBreath(3);
  // The breath takes effect gradually, so two seconds pass before the second measurement. The
  // limit is relative to the first one and so does not depend on the configured amount.
  rig.runReal(2.0);
  const float held = swayReach(rig);
  EXPECT_LT(held, 0.5f * breathing);
  rig.gun->Zoom();
  rig.runReal(1.0);
  EXPECT_FLOAT_EQ(glm::length(rig.fps->viewOffset()), 0.0f) << "no sway without the scope";
}

TEST(RifleView, HandlerControlsReachTheCurrentRifle) {
  RifleRig rig;
  rig.engine.runFrames(2);
  ASSERT_EQ(rig.handler->CurrentGun.get(), rig.gun.get());
  EXPECT_EQ(rig.gun->NormalCamera.get(), rig.view.get());
  rig.handler->Zoom();
  EXPECT_TRUE(rig.gun->Zooming);
  rig.handler->ZoomAdjust(1);
  EXPECT_EQ(rig.gun->IndexZoom, 1);
  rig.handler->OffsetAdjust({2.0f, -1.0f});
  EXPECT_EQ(rig.gun->Offset, engine::vec2(2.0f, -1.0f));
  // This second call lowers the scope again, so the shot is fired without it.
  rig.handler->Zoom();
  rig.handler->Shoot();
  EXPECT_EQ(rig.gun->gunState, Gun::kCooldown);
  rig.handler->SwitchGun();
  EXPECT_EQ(rig.handler->GunIndex, 0) << "one rifle: the next one is the first";
  EXPECT_TRUE(rig.gun->gameObject()->activeSelf());
}

TEST(RifleView, HandlerWithoutARifleIgnoresEveryControl) {
  RifleRig rig;
  rig.engine.runFrames(2);
  // The list and the current rifle are both emptied, leaving the handler nothing to act on.
  // rig.gun itself still exists, so a control that reached it would show in the checks below.
  rig.handler->Guns.clear();
  rig.handler->CurrentGun = nullptr;
  rig.handler->Shoot();
  rig.handler->Zoom();
  rig.handler->ZoomToggle();
  rig.handler->Reload();
  rig.handler->ZoomAdjust(1);
  rig.handler->OffsetAdjust({1.0f, 1.0f});
  rig.handler->HoldBreath(2);
  EXPECT_EQ(rig.bulletsAlive(), 0u);
  EXPECT_FALSE(rig.gun->Zooming);
}

TEST(RifleHandler, SwitchingPutsTheOtherRiflesAwayAndFitsTheSliderToTheNewOne) {
  RifleRig rig;
  // The second rifle hangs under the handler before the first frame runs. The handler is expected
  // to find both by itself, as the size check below confirms.
  engine::GameObject* second = rig.engine.createObject("Rifle 2", rig.handler->transform());
  second->addComponent<engine::Animation>();
  auto* other = second->addComponent<Gun>();
  // The slider's maximum is the last step index: two steps give 1, and the first rifle's five give
  // 4.
  other->ZoomFOVLists = {20, 10};
  rig.engine.runFrames(2);
  ASSERT_EQ(rig.handler->Guns.size(), 2u);
  EXPECT_EQ(other->NormalCamera.get(), rig.view.get());

  rig.handler->SwitchGun(1);
  EXPECT_EQ(rig.handler->CurrentGun.get(), other);
  EXPECT_FALSE(rig.gun->gameObject()->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(rig.slider->maxValue(), 1.0f);

  rig.handler->SwitchGun();
  EXPECT_EQ(rig.handler->GunIndex, 0) << "past the last rifle comes the first";
  EXPECT_TRUE(rig.gun->gameObject()->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(rig.slider->maxValue(), 4.0f);

  rig.view->setEnabled(false);
  rig.handler->SwitchGun(1);
  EXPECT_EQ(rig.handler->GunIndex, 0) << "no switching while the view camera is off";
  EXPECT_TRUE(rig.gun->gameObject()->activeSelf());
}

TEST(RifleHandler, PuttingARifleAwayLowersItAndRestoresTheView) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.gun->Zoom();
  rig.gun->IndexZoom = 3;
  // Easing for 30 frames brings the view well below 30 degrees. No frame runs after SetActive, so
  // the 60 degrees below must be set at once and not eased.
  rig.engine.runFrames(30);
  ASSERT_LT(rig.view->fieldOfView(), 30.0f);
  rig.gun->SetActive(false);
  EXPECT_FALSE(rig.gun->Zooming);
  EXPECT_EQ(rig.gun->IndexZoom, 0);
  EXPECT_FLOAT_EQ(rig.view->fieldOfView(), 60.0f);
  // A rifle that is put away rests one unit below its rest pose.
  EXPECT_FLOAT_EQ(rig.gun->transform()->localPosition().y, rig.gun->positionTemp.y - 1.0f);
}

TEST(RifleHandler, ARifleFirstActivatedByASwitchKeepsItsRestPose) {
  RifleRig rig;
  engine::GameObject* second = rig.engine.createObject("Rifle 2", rig.handler->transform());
  second->transform()->setLocalPosition({0.3f, -0.2f, 0.5f});
  // The object is inactive before Gun is added, so the rifle has not been created by the time the
  // handler puts it away.
  second->setActive(false);
  second->addComponent<engine::Animation>();
  auto* other = second->addComponent<Gun>();
  rig.handler->Guns = {rig.gun, other};
  rig.engine.runFrames(2);
  ASSERT_FALSE(other->isCreated()) << "put away before it was ever active";
  rig.handler->SwitchGun(1);
  // Putting a rifle away lowers it by a unit. Were that done before the rest pose was recorded,
  // the lowered height would be taken as the rest pose instead of -0.2.
  EXPECT_EQ(other->positionTemp, engine::vec3(0.3f, -0.2f, 0.5f));
}

}  // namespace
}  // namespace game::testing
