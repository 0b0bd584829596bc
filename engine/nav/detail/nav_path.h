#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A path found on a navigation mesh: the corners to walk through, from the start point
// (on the mesh) to the end point or, for a partial path, to the reachable point nearest
// the end. No corners means no path.
struct NavPath {
  enum class Status { None, Partial, Complete };

  Status status = Status::None;
  std::vector<glm::vec3> corners;

  // Whether there is a path at all (complete or partial).
  bool found() const { return status != Status::None; }
  // Length along the corners in world units.
  float length() const;
};

}  // namespace engine
