#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Class representing what a navigation mesh is built from, in world units: walkable
// ground as triangles and obstacles as closed shapes. Ground is walked on from above
// whatever the winding it was given in (each triangle is turned to face up); steep ground
// is left out by the build's slope limit. Obstacles are never walkable: each one blocks
// everything between its lowest and highest point in every column it covers (as if solid),
// and carves that footprint, widened by the agent radius, out of the ground.
class NavGeometry {
 public:
  enum class Kind : std::uint8_t { Ground, Obstacle };

  // Adds ground triangles: `indices` holds three vertex indices per triangle.
  void addGround(std::span<const glm::vec3> vertices, std::span<const int> indices);
  // Adds a regular height grid as ground: `columns` x `rows` samples starting at `origin`
  // (the sample of column 0, row 0), `spacing` apart along x and z; `heights` holds the
  // heights above `origin` row by row (z major), one per sample. Each cell is split along
  // its diagonal from (column + 1, row) to (column, row + 1), as the terrain collider is.
  void addGroundGrid(glm::vec3 origin, int columns, int rows, glm::vec2 spacing,
                     std::span<const float> heights);
  // Adds a box obstacle from its centre, half extents and rotation.
  void addObstacleBox(glm::vec3 center, glm::vec3 halfExtents,
                      glm::quat rotation = glm::quat(1, 0, 0, 0));
  // Adds a sphere obstacle (as a faceted ball that encloses the sphere).
  void addObstacleSphere(glm::vec3 center, float radius);
  // Adds a capsule obstacle: `halfHeight` is half the distance between the centres of its
  // end caps, along the local y axis turned by `rotation`.
  void addObstacleCapsule(glm::vec3 center, float radius, float halfHeight,
                          glm::quat rotation = glm::quat(1, 0, 0, 0));
  // Adds an obstacle given as triangles, moved into the world by `toWorld`.
  void addObstacleMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                       const glm::mat4& toWorld = glm::mat4(1.0f));

  // Every vertex, three floats each (x, y, z), and three indices per triangle.
  const std::vector<float>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  // What each triangle is, in triangle order.
  const std::vector<Kind>& kinds() const { return kinds_; }
  // Which obstacle each triangle belongs to (numbered from 0 in the order they were
  // added), or -1 for ground.
  const std::vector<int>& obstacleOf() const { return obstacleOf_; }
  int obstacleCount() const { return obstacles_; }
  // Counts of vertices and triangles, and whether any triangle is ground.
  int vertexCount() const { return int(vertices_.size() / 3); }
  int triangleCount() const { return int(kinds_.size()); }
  bool hasGround() const { return groundTriangles_ > 0; }
  // Corners of the box around every vertex; zero when empty.
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  // Removes everything.
  void clear();

 private:
  int addVertex(glm::vec3 v);
  void addTriangle(int a, int b, int c, Kind kind);
  // A shape of rings around the local y axis (a ball or a capsule), closed at both poles.
  void addRingShape(glm::vec3 center, glm::quat rotation, float radius, float halfHeight);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<Kind> kinds_;
  std::vector<int> obstacleOf_;
  int groundTriangles_ = 0;
  int obstacles_ = 0;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace engine
