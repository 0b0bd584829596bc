/*
 * Checks that the built-in player gets a level under way and turns the view onto an animal. The
 * test steps the player and the engine in turn and, once play has started, casts its own ray from
 * the camera, so the aim is judged by what the view meets and not by what the player believes.
 */
#include "app/autoplay_player.h"

#include <gtest/gtest.h>

#include "autoplay_fixture.h"
#include "camera/FreeLookCam.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "state/Global_Scripts.h"
#include "wildlife/DamageManager.h"

namespace app {
namespace {

using testing::AutoplayFixture;

class AutoplayPlayerTest : public AutoplayFixture {
 protected:
  // The zone tag of the animal part straight under the crosshair, or "" when none.
  std::string zoneUnderCrosshair() {
    auto* rig = engine->findObjectOfType<game::FreeLookCam>();
    if (!rig || !rig->m_Cam) return "";
    const engine::Transform* view = rig->m_Cam->transform();
    // Every layer but number 2: the shift gives the bit with value 4, and the complement clears it
    // from the mask.
    const std::uint32_t sight = engine::kAllLayers & ~(1u << 2);
    const auto hit = engine::PhysicsWorld::of(*engine).raycast(view->position(), view->forward(),
                                                               5000.0f, sight);
    // Whatever the ray meets must have a DamageManager on itself or a parent; scenery in the line
    // of sight therefore counts as no zone.
    if (!hit || !hit->transform()->gameObject()->getComponentInParent<game::DamageManager>()) {
      return "";
    }
    return hit->gameObject()->tag();
  }
};

// The parameter is the index of the level to start.
class AutoplayAimingTest : public AutoplayPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayAimingTest, AcknowledgesTheObjectiveAndBringsAVitalZoneUnderTheCrosshair) {
  const int level = GetParam();
  runScript(*engine, player->startLevel(level));
  auto* rig = engine->findObjectOfType<game::FreeLookCam>();
  ASSERT_TRUE(rig);
  const float startYaw = rig->m_LookAngle;
  std::string zone;
  // Ten seconds of play at most.
  for (int frame = 0; frame < 600 && zone.empty(); ++frame) {
    player->step();
    engine->runFrame();
    if (game::Global_Scripts::GameStarted) {
      const std::string seen = zoneUnderCrosshair();
      // Other tags leave zone empty, so the loop goes on until one of these four is seen.
      if (seen == "Head" || seen == "Brain" || seen == "Heart" || seen == "Lungs") zone = seen;
    }
  }
  EXPECT_TRUE(game::Global_Scripts::GameStarted) << "the objective's OK was not tapped";
  EXPECT_FALSE(zone.empty()) << "no vital zone came under the crosshair";
  EXPECT_NE(rig->m_LookAngle, startYaw) << "the view never turned";
  // The loop ended on the aim, with the level neither won nor lost yet.
  EXPECT_EQ(player->outcome(), std::nullopt);
}

// The first level, a later mode 1 level and a mode 2 level, each on its own layout.
INSTANTIATE_TEST_SUITE_P(Levels, AutoplayAimingTest, ::testing::Values(0, 9, 27));

}  // namespace
}  // namespace app
