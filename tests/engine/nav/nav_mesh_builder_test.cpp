/*
 * Builds navigation meshes from small hand-made geometry and checks them through path and
 * nearest-point queries. Each test hands a NavGeometry to a NavMeshBuilder; a build that fails
 * gives back no mesh, and the builder's error text then says why. That text belongs to the builder
 * object, so tests that read it keep the builder in a variable instead of using a temporary.
 * Positions are compared with tolerances, since the mesh follows the input only as closely as its
 * cells allow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "nav/detail/nav_mesh_builder.h"
#include "nav_fixture.h"

namespace engine {
namespace {

using testing::fieldWithBox;
using testing::flatField;
using testing::kBoxHalf;
using testing::overBox;

// Points every 0.1 units along the path's segments.
std::vector<glm::vec3> walk(const NavPath& path) {
  std::vector<glm::vec3> points;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
    // At least one step, so that a segment shorter than 0.1 still gives both its ends. A segment
    // of 0.25 is cut into two steps of 0.125, and a corner between two segments appears twice.
    const int steps = std::max(1, int(glm::distance(a, b) / 0.1f));
    for (int s = 0; s <= steps; ++s) points.push_back(glm::mix(a, b, float(s) / float(steps)));
  }
  return points;
}

TEST(NavMeshBuilder, FieldWithABoxBuildsInTilesAndThePathGoesRoundTheBox) {
  NavMeshBuilder builder;
  const auto mesh = builder.build(fieldWithBox());
  ASSERT_TRUE(mesh) << builder.error();
  EXPECT_EQ(builder.error(), "");
  // 24 / 19.2 = 1.25, so two tiles are needed along each side.
  EXPECT_EQ(mesh->tileCount(), 4) << "24 units in tiles of 19.2";
  EXPECT_GT(mesh->polygonCount(), 4);

  const NavPath path = mesh->findPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  EXPECT_GT(path.corners.size(), 2u) << "a straight line would cross the box";
  // The straight line is 16 long. With a radius of 0.5, the way past two corners at 2.5 from the
  // centre is about 6.04 + 5 + 6.04 = 17.1.
  EXPECT_GT(path.length(), 16.5f);
  EXPECT_NEAR(path.corners.front().x, -8.0f, 0.01f);
  EXPECT_NEAR(path.corners.back().x, 8.0f, 0.01f);
  const float radius = builder.settings().agentRadius;
  for (glm::vec3 p : walk(path)) {
    // The margin is one cell less than the radius because the mesh's edge is only exact to about a
    // cell.
    EXPECT_FALSE(overBox(p, radius - builder.settings().cellSize)) << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0.0f, 0.25f);
  }
}

TEST(NavMeshBuilder, TheSameInputGivesTheSameMeshOnAnyNumberOfThreads) {
  std::vector<glm::vec3> reference;
  int referencePolygons = 0;
  // One thread must come first: its result is the reference the other rounds are held to, with no
  // tolerance.
  for (int threads : {1, 2, 4}) {
    NavBuildSettings settings;
    settings.buildThreads = threads;
    settings.tileSizeCells = 16;  // many tiles, so the threads really share the work
    const auto mesh = NavMeshBuilder(settings).build(fieldWithBox());
    ASSERT_TRUE(mesh);
    const NavPath path = mesh->findPath({-10, 0, -9}, {9, 0, 10});
    ASSERT_TRUE(path.found());
    if (threads == 1) {
      reference = path.corners;
      referencePolygons = mesh->polygonCount();
      continue;
    }
    EXPECT_EQ(mesh->polygonCount(), referencePolygons) << threads << " threads";
    EXPECT_EQ(path.corners, reference) << threads << " threads";
  }
}

TEST(NavMeshBuilder, NearestPointLiesOnTheGroundAndNotInsideTheBox) {
  const auto mesh = NavMeshBuilder().build(fieldWithBox());
  ASSERT_TRUE(mesh);
  const auto above = mesh->nearestPoint({-8, 1.5f, 3});
  ASSERT_TRUE(above);
  EXPECT_NEAR(above->x, -8.0f, 0.01f);
  EXPECT_NEAR(above->y, 0.0f, 0.25f);
  // The second argument is how far the search may reach along each axis. Half a unit stays inside
  // the box, whose sides are 2 from the centre, so no ground outside can be found.
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, {0.5f, 4, 0.5f})) << "the box's middle is blocked";
  EXPECT_FALSE(mesh->nearestPoint({40, 0, 0})) << "far off the field";
}

TEST(NavMeshBuilder, AnUnreachableEndGivesAPartialPathToTheNearestReachablePoint) {
  // Two fields 6 units apart: nothing joins them.
  NavGeometry geometry;
  const std::vector<glm::vec3> v{{0, 0, 0},  {10, 0, 0}, {10, 0, 10}, {0, 0, 10},
                                 {16, 0, 0}, {26, 0, 0}, {26, 0, 10}, {16, 0, 10}};
  geometry.addGround(v, std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  const auto mesh = NavMeshBuilder().build(geometry);
  ASSERT_TRUE(mesh);
  const NavPath path = mesh->findPath({2, 0, 5}, {22, 0, 5});
  // The first field ends at x = 10 and the second starts at 16. The path must stop at the first
  // one's edge, drawn in by the agent's radius: between 9.15 and 9.85.
  EXPECT_EQ(path.status, NavPath::Status::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().x, 10.0f - 0.5f, 0.35f) << "the near field's eroded edge";
}

TEST(NavMeshBuilder, SlopesAreWalkableOnlyUpToTheSlopeLimit) {
  struct Case {
    float degrees;
    bool walkable;
  };
  for (const Case c : {Case{20, true}, Case{40, true}, Case{60, false}}) {
    NavGeometry geometry;
    // Over a run of 10 units this gives rises of about 3.6, 8.4 and 17.3. The default limit must
    // lie between 40 and 60 degrees for the table to hold.
    const float rise = 10.0f * std::tan(glm::radians(c.degrees));
    const std::vector<glm::vec3> v{{0, 0, 0}, {10, rise, 0}, {10, rise, 10}, {0, 0, 10}};
    geometry.addGround(v, std::vector<int>{0, 1, 2, 0, 2, 3});
    NavMeshBuilder builder;
    const auto mesh = builder.build(geometry);
    EXPECT_EQ(bool(mesh), c.walkable) << c.degrees << " degrees: " << builder.error();
    if (!mesh) {
      EXPECT_NE(builder.error(), "");
    }
  }
}

TEST(NavMeshBuilder, RefusesInputItCannotBuildAndSaysWhy) {
  NavGeometry onlyObstacles;
  onlyObstacles.addObstacleBox({0, 1, 0}, {1, 1, 1});

  NavGeometry wholeBoxField = flatField();
  // The box reaches 20 from the centre in x and z while the field reaches 12, so no ground is left
  // uncovered.
  wholeBoxField.addObstacleBox({0, 1, 0}, {20, 1, 20});

  NavGeometry huge;
  const std::vector<glm::vec3> v{{0, 0, 0}, {3000, 0, 0}, {3000, 0, 3000}, {0, 0, 3000}};
  huge.addGround(v, std::vector<int>{0, 1, 2, 0, 2, 3});
  NavBuildSettings smallTiles;
  smallTiles.tileSizeCells = 8;

  NavBuildSettings noCells;
  noCells.cellSize = 0.0f;
  NavBuildSettings vertical;
  vertical.agentMaxSlope = 90.0f;

  struct Case {
    const char* name;
    // Held by reference, so the geometries are named locals that live as long as the table.
    const NavGeometry& geometry;
    NavBuildSettings settings;
    const char* says;
  };
  const NavGeometry empty;
  const NavGeometry field = flatField();
  const Case cases[] = {
      {"empty", empty, {}, "no walkable ground"},
      {"only obstacles", onlyObstacles, {}, "no walkable ground"},
      {"ground all covered", wholeBoxField, {}, "nothing in the level is walkable"},
      {"too many tiles", huge, smallTiles, "level too large"},
      {"zero cell size", field, noCells, "settings are unusable"},
      {"vertical slope limit", field, vertical, "settings are unusable"},
  };
  for (const Case& c : cases) {
    NavMeshBuilder builder(c.settings);
    EXPECT_FALSE(builder.build(c.geometry)) << c.name;
    EXPECT_NE(builder.error().find(c.says), std::string::npos) << c.name << ": " << builder.error();
  }
}

}  // namespace
}  // namespace engine
