/*
 * Checks the triangle soup that the navigation mesh is built from: which triangles each kind of
 * shape adds, which way ground faces and what is left out. The tests fill a NavGeometry through
 * its add calls and read back its flat vertex and index arrays, bounds, kinds and obstacle
 * numbers. Ground and obstacles share those arrays, so the tests tell them apart by the kind and
 * obstacle entries. Nothing is built into a mesh here.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "nav/detail/nav_geometry.h"

namespace engine {
namespace {

glm::vec3 vertex(const NavGeometry& g, int i) {
  // Vertices are stored as plain floats, three to a vertex, so vertex 5 starts at float 15.
  const auto& v = g.vertices();
  return {v[std::size_t(3 * i)], v[std::size_t(3 * i + 1)], v[std::size_t(3 * i + 2)]};
}

// The normal the mesh build reads from a triangle's winding.
glm::vec3 buildNormal(const NavGeometry& g, int triangle) {
  // The cross product's length is twice the triangle's area; the callers only need the sign of its
  // y.
  const auto& idx = g.indices();
  const glm::vec3 a = vertex(g, idx[std::size_t(3 * triangle)]);
  const glm::vec3 b = vertex(g, idx[std::size_t(3 * triangle + 1)]);
  const glm::vec3 c = vertex(g, idx[std::size_t(3 * triangle + 2)]);
  return glm::cross(b - a, c - a);
}

TEST(NavGeometry, GroundFacesUpWhicheverWayItWasWound) {
  const std::vector<glm::vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // With the first winding, triangle 0, 1, 2 gives (1, 0, 0) x (1, 0, 1) = (0, -1, 0), which faces
  // down and has to be turned over. The second winding gives (0, 1, 0) and is right already.
  const std::vector<std::vector<int>> windings{{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
  for (const auto& indices : windings) {
    NavGeometry geometry;
    geometry.addGround(square, indices);
    ASSERT_EQ(geometry.triangleCount(), 2);
    for (int t = 0; t < 2; ++t) EXPECT_GT(buildNormal(geometry, t).y, 0.0f);
  }
}

TEST(NavGeometry, GridSamplesSitAboveItsOriginAndCellsSplitLikeTheTerrain) {
  NavGeometry geometry;
  const std::vector<float> heights{0, 1, 2, 3, 4, 5};  // 3 columns, 2 rows
  geometry.addGroundGrid(glm::vec3(10, 5, 20), 3, 2, glm::vec2(2, 4), heights);
  ASSERT_EQ(geometry.vertexCount(), 6);
  ASSERT_EQ(geometry.triangleCount(), 4);
  EXPECT_EQ(vertex(geometry, 0), glm::vec3(10, 5, 20));
  // Sample 5 is column 2, row 1 with height 5: x = 10 + 2 * 2, y = 5 + 5, z = 20 + 1 * 4.
  EXPECT_EQ(vertex(geometry, 5), glm::vec3(14, 10, 24));
  EXPECT_EQ(geometry.boundsMin(), glm::vec3(10, 5, 20));
  EXPECT_EQ(geometry.boundsMax(), glm::vec3(14, 10, 24));
  // Cell (0, 0): samples 0, 1 (next column), 3 (next row), 4. The split runs from sample
  // 1 to sample 3, so no triangle of the cell holds both 0 and 4.
  for (int t = 0; t < 2; ++t) {
    std::vector<int> corners(geometry.indices().begin() + 3 * t,
                             geometry.indices().begin() + 3 * t + 3);
    const bool has0 = std::count(corners.begin(), corners.end(), 0) > 0;
    const bool has4 = std::count(corners.begin(), corners.end(), 4) > 0;
    EXPECT_FALSE(has0 && has4) << "triangle " << t;
  }
}

TEST(NavGeometry, TooSmallOrShortGridsAddNothing) {
  struct Case {
    int columns, rows;
    std::size_t samples;
  };
  // One column or one row has enough samples but encloses no cell, and 3 x 3 needs nine samples
  // where eight are given.
  for (const Case& c : {Case{1, 5, 5}, Case{5, 1, 5}, Case{3, 3, 8}}) {
    NavGeometry geometry;
    geometry.addGroundGrid(glm::vec3(0), c.columns, c.rows, glm::vec2(1),
                           std::vector<float>(c.samples, 0.0f));
    EXPECT_EQ(geometry.triangleCount(), 0) << c.columns << "x" << c.rows;
    EXPECT_FALSE(geometry.hasGround());
  }
}

TEST(NavGeometry, TrianglesWithIndicesOutOfRangeAreSkipped) {
  NavGeometry geometry;
  const std::vector<glm::vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Only 0, 1, 2 is usable: 3 is one past the last vertex, -1 lies before the first, and the
  // trailing 0, 1 is no whole triangle.
  geometry.addGround(v, std::vector<int>{0, 1, 2, 0, 1, 3, -1, 1, 2, 0, 1});
  EXPECT_EQ(geometry.triangleCount(), 1);
  geometry.addObstacleMesh(v, std::vector<int>{2, 1, 7});
  EXPECT_EQ(geometry.triangleCount(), 1);
}

TEST(NavGeometry, ObstacleShapesAreNotGroundAndEncloseTheirSurface) {
  const glm::vec3 c(3, 2, -1);
  // A quarter turn about z lays the capsule's y axis along x, so its long reach of 1.0 + 0.5 moves
  // from y to x. The other shapes ignore the rotation.
  const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  struct Case {
    const char* name;
    void (*add)(NavGeometry&, glm::vec3, glm::quat);
    glm::vec3 reach;  // the round surface's extent from the centre along each axis
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Case.
  const Case cases[] = {
      {"box",
       [](NavGeometry& g, glm::vec3 at, glm::quat) {
         g.addObstacleBox(at, {1, 2, 3});
       },
       {1, 2, 3}},
      {"sphere",
       [](NavGeometry& g, glm::vec3 at, glm::quat) { g.addObstacleSphere(at, 1.5f); },
       {1.5f, 1.5f, 1.5f}},
      {"upright capsule",
       [](NavGeometry& g, glm::vec3 at, glm::quat) { g.addObstacleCapsule(at, 0.5f, 1.0f); },
       {0.5f, 1.5f, 0.5f}},
      {"lying capsule",
       [](NavGeometry& g, glm::vec3 at, glm::quat q) { g.addObstacleCapsule(at, 0.5f, 1.0f, q); },
       {1.5f, 0.5f, 0.5f}},
  };
  for (const Case& k : cases) {
    NavGeometry geometry;
    k.add(geometry, c, lying);
    EXPECT_FALSE(geometry.hasGround()) << k.name;
    ASSERT_GT(geometry.triangleCount(), 0) << k.name;
    for (NavGeometry::Kind kind : geometry.kinds()) EXPECT_EQ(kind, NavGeometry::Kind::Obstacle);
    // A round shape made of flat faces must lie outside the true surface, or an agent could be led
    // through its edge, yet not far outside. For the sphere along x the upper bound must be at
    // least 3 + 1.5 = 4.5 and below 4.65, give or take the small tolerance.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(geometry.boundsMin()[axis], c[axis] - k.reach[axis] + 1e-4f) << k.name << axis;
      EXPECT_GE(geometry.boundsMax()[axis], c[axis] + k.reach[axis] - 1e-4f) << k.name << axis;
      EXPECT_LT(geometry.boundsMax()[axis], c[axis] + k.reach[axis] * 1.1f + 1e-4f)
          << k.name << axis << ": no more than a tenth larger";
    }
  }
}

TEST(NavGeometry, MeshObstaclesAreMovedIntoTheWorld) {
  NavGeometry geometry;
  const std::vector<glm::vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  glm::mat4 toWorld(1.0f);
  // Column 3 of a glm matrix holds the translation, so vertex 2 moves from (0, 1, 0) to (5, 7, 7).
  toWorld[3] = glm::vec4(5, 6, 7, 1);
  geometry.addObstacleMesh(v, std::vector<int>{0, 1, 2}, toWorld);
  EXPECT_EQ(vertex(geometry, 0), glm::vec3(5, 6, 7));
  EXPECT_EQ(vertex(geometry, 2), glm::vec3(5, 7, 7));
  geometry.addObstacleBox({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(geometry.obstacleCount(), 2);
  EXPECT_EQ(geometry.obstacleOf().front(), 0);
  EXPECT_EQ(geometry.obstacleOf().back(), 1) << "each shape is one obstacle";
  geometry.clear();
  EXPECT_EQ(geometry.triangleCount(), 0);
  EXPECT_EQ(geometry.vertexCount(), 0);
}

}  // namespace
}  // namespace engine
