/*
 * Plays a layout that has water and checks three things about it: how the surfaces are drawn,
 * whether bullet masks let rays through, and where the navigation mesh has ground. The number of
 * surfaces and the ellipses tested come from the layout data. The navigation case queries the mesh
 * only after waiting for it and running one frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "actioncam/action_bullet.h"
#include "content/GameData.h"
#include "level/LevelsHandler.h"
#include "nav/detail/nav_mesh.h"
#include "nav/nav_system.h"
#include "physics/physics_world.h"
#include "play_fixture.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/water.h"
#include "scenes/GameSystems.h"

namespace game {
namespace {

class WaterTest : public PlayFixture {
 protected:
  static constexpr int kLakeShore = 18;
};

TEST_F(WaterTest, ThreeHuntingGroundsHaveWaterOnTheWaterLayer) {
  int withWater = 0;
  // The negated empty() adds 0 or 1, so a layout with two waters still counts once.
  for (const LayoutEntry& layout : GameData::get().layouts) withWater += !layout.water.empty();
  EXPECT_GE(withWater, 3);

  play(kLakeShore);
  int surfaces = 0;
  for (auto* renderer : engine_->findObjectsOfType<engine::MeshRenderer>()) {
    if (renderer->gameObject()->name() != "Water") continue;
    ++surfaces;
    EXPECT_EQ(renderer->gameObject()->layer(), 4);
    EXPECT_EQ(renderer->sharedMaterial()->shader(), "Water");
    EXPECT_TRUE(renderer->sharedMaterial()->getTexture("_Cube")) << "it mirrors the surrounding";
  }
  EXPECT_EQ(surfaces, int(GameData::get().layout(kLakeShore).water.size()));
  EXPECT_EQ(engine::Water::camera(), engine::Camera::main()) << "the aim ray's camera draws it";
}

TEST_F(WaterTest, WaterStopsNoBulletAndNoAim) {
  play(kLakeShore);
  engine::GameObject* water = engine_->find("Water");
  ASSERT_NE(water, nullptr);
  // Starting 5 above the surface, the 50 long ray passes the water's height before it reaches
  // ground.
  const engine::vec3 over = water->transform()->position() + engine::vec3(0, 5, 0);
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(*engine_);
  const auto bullets = engine_->findObjectsOfType<engine::ActionBullet>(true);
  // With no bullets the loop below would check nothing and pass.
  ASSERT_FALSE(bullets.empty());
  for (const auto* bullet : bullets) {
    EXPECT_EQ(bullet->layerMask & (1u << 4), 0u) << "bullets fly through water";
    const auto hit = world.raycast(over, {0, -1, 0}, 50.0f, bullet->layerMask);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->gameObject()->layer(), 4);
  }
}

TEST_F(WaterTest, AnimalsCannotStandInTheWater) {
  GameSystems::install(*engine_, engine::AudioOutput::Headless);
  play(kLakeShore);
  auto* nav = engine_->system<engine::NavSystem>();
  ASSERT_NE(nav, nullptr);
  nav->waitForMesh();
  engine_->runFrame();
  ASSERT_NE(nav->mesh(), nullptr);
  const engine::vec3 start = LevelsHandler::instance->player->transform()->position();
  // A control for the search box: the same extents find ground at the player's start, so an empty
  // answer over water does not come from a box that finds nothing anywhere.
  ASSERT_TRUE(nav->mesh()->nearestPoint(start, {1.5f, 20, 1.5f})) << "dry ground is walkable";
  const float level = engine_->find("Water")->transform()->position().y;
  for (const WaterEntry& water : GameData::get().layout(kLakeShore).water) {
    // Across the middle of the water, wherever the mesh's nearest ground is, it is on a shore.
    for (const float along : {-0.6f, 0.0f, 0.6f}) {
      const float a = glm::radians(water.yaw);
      // A fraction of the half width: with size.x 20, the three points lie at -6, 0 and 6 along
      // the water's own x axis.
      const glm::vec2 local(along * water.size.x * 0.5f, 0.0f);
      // Turns the local offset by the yaw into world x and z: at 90 degrees (6, 0) becomes (0,
      // -6).
      const glm::vec2 at = water.center + glm::vec2(local.x * std::cos(a) + local.y * std::sin(a),
                                                    -local.x * std::sin(a) + local.y * std::cos(a));
      const auto standing = nav->mesh()->nearestPoint({at.x, level, at.y}, {1.5f, 20, 1.5f});
      // No ground within reach is a good result too.
      if (!standing) continue;
      const glm::vec2 d = glm::vec2(standing->x, standing->z) - water.center;
      // The inverse turn, back into the water's own axes: at 90 degrees (0, -6) becomes (6, 0)
      // again.
      const glm::vec2 own(d.x * std::cos(a) - d.y * std::sin(a),
                          d.x * std::sin(a) + d.y * std::cos(a));
      const glm::vec2 half = water.size * 0.5f;
      // The sum is 1 on the ellipse's rim and less inside. The bound 0.9 tolerates ground about 5%
      // inside: with a half width of 10, x = 9.5 gives 0.9025 and passes, x = 9 gives 0.81 and
      // fails.
      EXPECT_GT(own.x * own.x / (half.x * half.x) + own.y * own.y / (half.y * half.y), 0.9f)
          << "ground to walk on in the water at " << standing->x << ", " << standing->z;
    }
  }
}

}  // namespace
}  // namespace game
