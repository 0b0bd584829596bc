/*
 * Computes world bounds from the mesh's stored box, without walking its vertices again.
 */
#include "render/mesh_renderer.h"

#include "core/transform.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
  if (!mesh_) return Bounds(transform()->position(), glm::vec3(0.0f));
  return mesh_->bounds().transformed(transform()->localToWorld());
}

}  // namespace engine
