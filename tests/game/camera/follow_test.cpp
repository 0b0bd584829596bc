#include <gtest/gtest.h>

#include "camera/FreeLookCam.h"
#include "core/time.h"
#include "rig_fixture.h"

namespace game {
namespace {

using testing::RigFixture;

class RigFollowTest : public RigFixture {
 protected:
  RigFollowTest() {
    player = engine.createObject("Hunter");
    player->setTag("Player");
    player->transform()->setPosition({10, 0, 0});
  }
  float rigX() const { return rig->transform()->position().x; }
  engine::GameObject* player = nullptr;
};

TEST_F(RigFollowTest, FollowsThePlayerInFixedStepsByDefault) {
  auto* cam = rig->addComponent<FreeLookCam>();
  // One fixed step of 0.02 s at move speed 1 closes 2% of the gap.
  engine::Time::setFixedDeltaTime(0.02f);
  engine.runFrame();  // 1/60 s: no fixed step yet
  EXPECT_FLOAT_EQ(rigX(), 0.0f);
  engine.runFrame();  // 2/60 s: one step
  EXPECT_EQ(cam->m_Target.get(), player->transform());
  EXPECT_NEAR(rigX(), 0.2f, 1e-4f);

  // A fast follow never overshoots.
  cam->m_MoveSpeed = 1000.0f;
  engine.runFrames(3);
  EXPECT_NEAR(rigX(), 10.0f, 1e-4f);
}

TEST_F(RigFollowTest, UpdateTypesPickWhenTheRigFollows) {
  auto* late = rig->addComponent<FreeLookCam>();
  late->m_UpdateType = engine::FollowTargetRig::UpdateType::LateUpdate;
  late->m_MoveSpeed = 6.0f;  // 6 x 1/60: a tenth of the gap per frame
  engine.runFrame();
  EXPECT_NEAR(rigX(), 1.0f, 1e-4f);

  late->m_UpdateType = engine::FollowTargetRig::UpdateType::ManualUpdate;
  engine.runFrames(5);
  EXPECT_NEAR(rigX(), 1.0f, 1e-4f);
  engine.runFrame();
  late->manualUpdate();
  EXPECT_NEAR(rigX(), 1.9f, 1e-4f);
}

TEST_F(RigFollowTest, AnInactiveTargetGivesWayToThePlayerUnlessAutoTargetingIsOff) {
  engine::GameObject* other = engine.createObject("Other");
  other->transform()->setPosition({-10, 0, 0});
  auto* cam = rig->addComponent<FreeLookCam>();
  cam->m_UpdateType = engine::FollowTargetRig::UpdateType::ManualUpdate;
  cam->m_MoveSpeed = 60.0f;  // the whole way in one frame
  cam->setTarget(other->transform());
  engine.runFrame();
  cam->manualUpdate();
  EXPECT_NEAR(rigX(), -10.0f, 1e-4f);

  other->setActive(false);
  cam->manualUpdate();
  EXPECT_NEAR(rigX(), 10.0f, 1e-4f);

  cam->m_AutoTargetPlayer = false;
  cam->setTarget(nullptr);
  player->transform()->setPosition({30, 0, 0});
  cam->manualUpdate();
  EXPECT_NEAR(rigX(), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace game
