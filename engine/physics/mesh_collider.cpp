/*
 * Checks a new triangle list, takes it over whole or not at all, and keeps the local box of its
 * vertices, from which the collider's bounds are worked out.
 */
#include "physics/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace engine {

void MeshCollider::setMesh(std::vector<vec3> vertices, std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::error(
        "MeshCollider on '{}': {} indices is not a whole number of triangles; mesh "
        "unchanged",
        name(), indices.size());
    return;
  }
  const auto outOfRange = std::find_if(indices.begin(), indices.end(),
                                       [&](std::uint32_t i) { return i >= vertices.size(); });
  if (outOfRange != indices.end()) {
    Log::error("MeshCollider on '{}': index {} names no vertex (there are {}); mesh unchanged",
               name(), *outOfRange, vertices.size());
    return;
  }
  const auto notFinite = [](vec3 v) {
    return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
  };
  if (std::any_of(vertices.begin(), vertices.end(), notFinite)) {
    Log::error("MeshCollider on '{}': vertices must be finite; mesh unchanged", name());
    return;
  }
  // Nothing is stored until every check has passed, so a refused call keeps the old triangles and
  // box. Two empty lists pass and clear the mesh, leaving a zero box.
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  localMin_ = vec3(0.0f);
  localMax_ = vec3(0.0f);
  if (!vertices_.empty()) {
    localMin_ = localMax_ = vertices_.front();
    // Vertices that no triangle uses widen the box too.
    for (const vec3& v : vertices_) {
      localMin_ = glm::min(localMin_, v);
      localMax_ = glm::max(localMax_, v);
    }
  }
  shapeChanged();
}

Bounds MeshCollider::computeBounds() const {
  // Passes midpoint and half size: local x from -1 to 3 gives 1 and 2, with center() shifting the
  // midpoint.
  return localBoxBounds(center() + (localMin_ + localMax_) * 0.5f, (localMax_ - localMin_) * 0.5f);
}

}  // namespace engine
