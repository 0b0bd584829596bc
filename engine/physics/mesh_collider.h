#pragma once

#include <cstdint>
#include <vector>

#include "physics/collider.h"

namespace engine {

// Class representing a static collider made of triangles (rocks, cliffs, buildings), in the
// object's local space, turned and scaled with its object. It is meant for scenery that does
// not move every frame: a change of pose re-fits it in the world, a change of triangles
// rebuilds its search tree.
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
  MeshCollider() : Collider(ColliderShape::Mesh) {}

  // Replaces the triangles: `indices` holds three vertex numbers per triangle. Indices out
  // of range or a count not a multiple of three are refused with a log line.
  void setMesh(std::vector<vec3> vertices, std::vector<std::uint32_t> indices);

  // Vertices in the object's local space (metres before scale).
  const std::vector<vec3>& vertices() const { return vertices_; }
  // Three vertex numbers per triangle.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

 protected:
  Bounds computeBounds() const override;

 private:
  std::vector<vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  vec3 localMin_{0.0f};
  vec3 localMax_{0.0f};
};

}  // namespace engine
