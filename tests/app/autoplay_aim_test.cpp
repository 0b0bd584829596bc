#include "app/autoplay_aim.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(AutoplayAimTest, LookAnglesOfDirections) {
  struct Case {
    glm::vec3 direction;
    glm::vec2 angles;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0}},  {{1, 0, 0}, {90, 0}},   {{-1, 0, 0}, {-90, 0}}, {{0, 0, -1}, {180, 0}},
      {{0, 1, 1}, {0, 45}}, {{0, -2, 0}, {0, -90}}, {{3, 0, 3}, {45, 0}},   {{0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec2 angles = AutoplayAim::lookAngles(c.direction);
    EXPECT_NEAR(angles.x, c.angles.x, 1e-3f) << c.direction.x << " " << c.direction.z;
    EXPECT_NEAR(angles.y, c.angles.y, 1e-3f) << c.direction.y;
  }
}

TEST(AutoplayAimTest, YawDifferenceTakesTheShortWayRound) {
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(10, 30), 20);
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(170, -170), 20);
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(-170, 170), -20);
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(350, 10), 20);
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(0, 180), 180);
  EXPECT_FLOAT_EQ(AutoplayAim::yawDifference(0, -180), 180);
}

TEST(AutoplayAimTest, DragForATurn) {
  // 1.5 degrees a unit, 50 units over a 720-pixel screen height: 15 degrees is 144 pixels.
  const glm::vec2 drag = AutoplayAim::dragFor({15, -7.5f}, {1.5f, 1.5f}, 50, 720);
  EXPECT_FLOAT_EQ(drag.x, 144);
  EXPECT_FLOAT_EQ(drag.y, -72);
  // A zoomed view turning a quarter as fast needs four times the movement.
  EXPECT_FLOAT_EQ(AutoplayAim::dragFor({15, 0}, {0.375f, 1.5f}, 50, 720).x, 576);
  EXPECT_EQ(AutoplayAim::dragFor({15, 0}, {0, 1.5f}, 50, 720), glm::vec2(0));
}

TEST(AutoplayAimTest, LeadsAMovingTarget) {
  // 300 m ahead, crossing at 10 m/s, a 300 m/s bullet: about a second of flight.
  const glm::vec3 aim = AutoplayAim::leadPoint({0, 0, 0}, {0, 0, 300}, {10, 0, 0}, 300);
  EXPECT_NEAR(aim.x, 10.0f, 0.01f);
  EXPECT_FLOAT_EQ(aim.z, 300);
  EXPECT_EQ(AutoplayAim::leadPoint({0, 0, 0}, {0, 0, 300}, {0, 0, 0}, 300), glm::vec3(0, 0, 300));
  EXPECT_EQ(AutoplayAim::leadPoint({0, 0, 0}, {0, 0, 300}, {10, 0, 0}, 0), glm::vec3(0, 0, 300));
}

}  // namespace
}  // namespace app
