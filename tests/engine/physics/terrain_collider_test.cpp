/*
 * Compares the terrain collider's own height, normal and ray queries with rays cast through the
 * world, with a brute-force march and with values worked out by hand. Random grids come from fixed
 * seeds, so a failure can be repeated. The later tests cover the edges of the grid, a moved
 * object, refused input and replaced heights. Direct queries are expected to follow a moved
 * transform without a frame, while the world ray in that test is cast after one.
 */
#include <random>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using TerrainColliderTest = PhysicsTest;

TEST_F(TerrainColliderTest, HeightQueriesReadTheTrianglesRaysStrike) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> bump(-3.0f, 3.0f);
  std::vector<float> samples(9 * 9);
  for (float& h : samples) h = bump(random);
  auto* ground = object("ground", vec3(-20, 1, -20))->addComponent<TerrainCollider>();
  ground->setSize(vec2(40.0f, 32.0f));
  ground->setHeights(9, 9, samples);

  // The grid spans x from -20 to 20 and z from -20 to 12, so these ranges stay 0.1 m inside its
  // edges and each ray must hit.
  std::uniform_real_distribution<float> across(-19.9f, 19.9f);
  std::uniform_real_distribution<float> along(-19.9f, 11.9f);
  for (int i = 0; i < 200; ++i) {
    const float x = across(random);
    const float z = along(random);
    auto hit = world.raycast(vec3(x, 50, z), vec3(0, -1, 0));
    ASSERT_TRUE(hit) << x << ", " << z;
    vec3 normal;
    const float height = ground->heightAndNormalAt(x, z, normal);
    EXPECT_NEAR(height, hit->point.y, 2e-3f) << x << ", " << z;
    EXPECT_NEAR(ground->heightAt(x, z), height, 1e-6f);
    EXPECT_NEAR(glm::dot(normal, hit->normal), 1.0f, 1e-3f) << x << ", " << z;
    EXPECT_EQ(ground->normalAt(x, z), normal);
  }
}

TEST_F(TerrainColliderTest, SlantedRaysStopAtTheFirstCrossingOfTheSurface) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> bump(0.0f, 4.0f);
  std::vector<float> samples(17 * 17);
  for (float& h : samples) h = bump(random);
  auto* ground = object("ground", vec3(-8, 0, -8))->addComponent<TerrainCollider>();
  ground->setSize(vec2(16.0f));
  ground->setHeights(17, 17, samples);

  std::uniform_real_distribution<float> across(-7.5f, 7.5f);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> tilt(-0.6f, 0.3f);
  int struck = 0;
  for (int i = 0; i < 200; ++i) {
    const float a = turn(random);
    const vec3 direction = glm::normalize(vec3(std::cos(a), tilt(random), std::sin(a)));
    vec3 origin(across(random), 0.0f, across(random));
    // Every fourth ray starts half a metre under the surface, so that hits from below are tested
    // too.
    origin.y = ground->heightAt(origin.x, origin.z) + (i % 4 == 0 ? -0.5f : 0.7f);
    // The reference: march in millimetre steps until the side of the surface changes.
    const float side = origin.y - ground->heightAt(origin.x, origin.z);
    float expected = -1.0f;
    for (float t = 0.0f; t < 30.0f; t += 0.001f) {
      const vec3 p = origin + direction * t;
      // Checked before the height, because heightAt reads the nearest edge outside the grid and
      // could report a crossing where there is no ground. Leaving the grid keeps `expected` at -1,
      // which means a miss.
      if (!ground->contains(p.x, p.z)) break;
      // The product drops to zero or below once p has reached the other side from the origin,
      // whichever side the ray began on.
      if ((p.y - ground->heightAt(p.x, p.z)) * side <= 0.0f) {
        expected = t;
        break;
      }
    }
    float distance = -1.0f;
    vec3 normal;
    const bool hit = ground->raycast(origin, direction, 30.0f, distance, normal);
    SCOPED_TRACE(::testing::Message() << "ray " << i);
    ASSERT_EQ(hit, expected >= 0.0f);
    if (!hit) continue;
    ++struck;
    EXPECT_NEAR(distance, expected, 0.003f);
    const vec3 p = origin + direction * distance;
    // This holds for rays from below as well: the normal is the terrain's own and is not turned to
    // face the ray.
    EXPECT_NEAR(glm::dot(normal, ground->normalAt(p.x, p.z)), 1.0f, 1e-3f);
    auto viaWorld = world.raycast(origin, direction, 30.0f);
    ASSERT_TRUE(viaWorld);
    EXPECT_NEAR(viaWorld->distance, distance, 1e-4f);
  }
  // Misses skip the distance and normal checks, so without this floor the loop could pass with
  // hardly a ray striking.
  EXPECT_GT(struck, 100);
}

TEST_F(TerrainColliderTest, HeightsInterpolateAcrossEachCellsTwoTriangles) {
  // One cell of 2 x 2 m, corners (0,0)=0, (1,0)=1, (0,1)=2, (1,1)=5; its split runs from
  // (1,0) to (0,1).
  auto* ground = object("ground", vec3(10, 3, 20))->addComponent<TerrainCollider>();
  ground->setSize(vec2(2.0f));
  ground->setHeights(2, 2, {0.0f, 1.0f, 2.0f, 5.0f});
  struct Case {
    float fx;
    float fz;
    float height;
  };
  // Where fx + fz is at most 1 the height is fx + 2 fz, giving 1.5 in the middle; blending all
  // four corners would give 2 there. Beyond the split it is 5 - 3 (1 - fx) - 4 (1 - fz), so (0.75,
  // 0.75) gives 5 - 0.75 - 1 = 3.25.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f},    {0.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 5.0f},
      {0.5f, 0.0f, 0.5f}, {0.25f, 0.25f, 0.75f}, {0.5f, 0.5f, 1.5f}, {0.75f, 0.75f, 3.25f},
      {1.0f, 0.5f, 3.0f}, {0.5f, 1.0f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fx << ", " << c.fz);
    EXPECT_NEAR(ground->heightAt(10 + 2 * c.fx, 20 + 2 * c.fz), 3.0f + c.height, 1e-5f);
  }
  EXPECT_EQ(ground->sample(1, 1), 5.0f);
  EXPECT_EQ(ground->sample(7, -3), 1.0f) << "indices clamp to the grid";
  EXPECT_EQ(ground->cellSize(), vec2(2.0f));
  // The extremes are those of the samples; the object's own height of 3 is not added.
  EXPECT_EQ(ground->minHeight(), 0.0f);
  EXPECT_EQ(ground->maxHeight(), 5.0f);
  const vec3 steep = ground->normalAt(10.4f, 20.4f);
  EXPECT_NEAR(glm::length(steep), 1.0f, 1e-5f);
  EXPECT_GT(steep.y, 0.0f);
}

TEST_F(TerrainColliderTest, OutsideTheGridReadsTheNearestEdge) {
  TerrainCollider* ground =
      terrain(vec3(0.0f), 10.0f, 11, [](float x, float z) { return x * 0.1f + z * 0.01f; });
  EXPECT_TRUE(ground->contains(0.0f, 10.0f));
  EXPECT_FALSE(ground->contains(-0.1f, 5.0f));
  EXPECT_FALSE(ground->contains(5.0f, 10.1f));
  EXPECT_NEAR(ground->heightAt(-5.0f, 5.0f), 0.05f, 1e-5f);
  // Both coordinates clamp to 10, the far corner, whose height is 1.0 + 0.1.
  EXPECT_NEAR(ground->heightAt(15.0f, 20.0f), 1.1f, 1e-5f);
}

TEST_F(TerrainColliderTest, FollowsItsObjectsPosition) {
  TerrainCollider* ground = flatTerrain(0.0f, 100.0f);
  EXPECT_NEAR(ground->heightAt(3, 4), 0.0f, 1e-6f);
  ground->transform()->setPosition(vec3(-50, 5, -50));
  EXPECT_NEAR(ground->heightAt(3, 4), 5.0f, 1e-6f) << "queries read the transform directly";
  engine.runFrame();
  EXPECT_NEAR(world.raycast(vec3(3, 20, 4), vec3(0, -1, 0))->point.y, 5.0f, 1e-3f);
  const Bounds bounds = ground->bounds();
  EXPECT_EQ(bounds.min(), vec3(-50, 5, -50));
  EXPECT_EQ(bounds.max(), vec3(50, 5, 50));
}

TEST_F(TerrainColliderTest, RefusesBadGridsAndKeepsTheOldOne) {
  TerrainCollider* ground = terrain(vec3(0.0f), 10.0f, 3, [](float x, float) { return x * 0.1f; });
  const std::vector<float> before = ground->heights();
  LogCapture log{Log::Level::Info};
  // Four refusals, one log line each: eight samples for nine places, a single column, a NaN, and a
  // size with zero width. The capture starts after the terrain is built, so building it cannot add
  // to the count.
  ground->setHeights(3, 3, std::vector<float>(8, 1.0f));
  ground->setHeights(1, 4, std::vector<float>(4, 1.0f));
  ground->setHeights(2, 2, {0.0f, 1.0f, std::nanf(""), 0.0f});
  ground->setSize(vec2(0.0f, 5.0f));
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(ground->heights(), before);
  EXPECT_EQ(ground->columns(), 3);
  EXPECT_EQ(ground->size(), vec2(10.0f));
  auto hit = world.raycast(vec3(9, 20, 5), vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.9f, 1e-3f);
}

TEST_F(TerrainColliderTest, NewHeightsReachRaysAtOnce) {
  TerrainCollider* ground = flatTerrain(0.0f, 20.0f);
  ground->setHeights(2, 2, {4.0f, 4.0f, 4.0f, 4.0f});
  EXPECT_NEAR(world.raycast(vec3(1, 20, 1), vec3(0, -1, 0))->point.y, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
