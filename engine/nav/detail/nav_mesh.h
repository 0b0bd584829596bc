#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_path.h"

namespace engine {

// Class representing a built navigation mesh: walkable polygons in square tiles, and the
// queries that find paths and points on it. Made by NavMeshBuilder; queries run on the
// main thread (they share one search buffer).
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The point of the mesh nearest `point` within `searchHalfExtents` (world units) of it.
  std::optional<glm::vec3> nearestPoint(glm::vec3 point,
                                        glm::vec3 searchHalfExtents = glm::vec3(2, 4, 2)) const;
  // The shortest path between the mesh points nearest `start` and `end`.
  NavPath findPath(glm::vec3 start, glm::vec3 end) const;

  // Tiles that hold walkable polygons, and the polygons in all of them.
  int tileCount() const;
  int polygonCount() const;
  // The settings it was built with.
  const NavBuildSettings& settings() const { return settings_; }

 private:
  friend class NavMeshBuilder;
  friend class NavCrowd;
  struct Impl;
  NavMesh(std::unique_ptr<Impl> impl, const NavBuildSettings& settings);

  std::unique_ptr<Impl> impl_;
  NavBuildSettings settings_;
};

}  // namespace engine
