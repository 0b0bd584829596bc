/*
 * Checks two scene props by running an engine on a fixed clock for a known number of frames. Each
 * test builds its objects by hand, adds the component, runs frames and compares transforms, so the
 * expected values depend on the exact frame count.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "level/Rotate.h"
#include "level/particleoff.h"

namespace game {
namespace {

class PropsTest : public ::testing::Test {
 protected:
  // The engine member is constructed before this body, so the reset happens with an engine already
  // alive.
  PropsTest() { engine::StaticReset::resetAll(); }
  engine::Engine engine{std::make_unique<engine::FixedClock>()};
};

TEST_F(PropsTest, RotateSpinsAHundredDegreesASecondAndKeepsItsTilt) {
  engine::GameObject* sign = engine.createObject("Sign");
  sign->transform()->setEulerAngles({30, 10, 0});
  sign->addComponent<Rotate>();
  engine.runFrames(31);  // the first frame starts it; 30 more are half a second
  const engine::vec3 angles = sign->transform()->eulerAngles();
  EXPECT_NEAR(angles.x, 30.0f, 0.01f);
  EXPECT_NEAR(angles.z, 0.0f, 0.01f);
  // All 31 frames count as turning, the first included: 10 + 100 * 31 / 60 is about 61.67 degrees.
  EXPECT_NEAR(angles.y, 10.0f + 100.0f * 31.0f / 60.0f, 0.05f);
}

TEST_F(PropsTest, ParticleoffLeavesItsParentWhereItStandsAndHidesAfterAMoment) {
  engine::GameObject* struck = engine.createObject("Struck");
  struck->transform()->setPosition({5, 0, 0});
  engine::GameObject* spark = engine.createObject("Spark", struck->transform());
  spark->transform()->setLocalPosition({0, 1, 0});
  spark->addComponent<particleoff>();
  engine.runFrame();
  EXPECT_EQ(spark->transform()->parent(), nullptr);
  // The world position is kept on detaching: parent (5, 0, 0) plus local (0, 1, 0).
  EXPECT_EQ(spark->transform()->position(), engine::vec3(5, 1, 0));
  struck->transform()->setPosition({50, 0, 0});
  engine.runFrame();
  EXPECT_EQ(spark->transform()->position(), engine::vec3(5, 1, 0)) << "it no longer follows";
  EXPECT_TRUE(spark->activeSelf());
  engine.runFrames(3);
  EXPECT_FALSE(spark->activeSelf()) << "hidden 0.05 s later";
}

}  // namespace
}  // namespace game
