/*
 * Works out what drawing a skinned body needs: its mesh, its bone matrices, its bounds and its
 * share of the view. The other methods take the mesh through mesh(), so the first of them to run
 * pays for making it.
 */
#include "render/skinned_mesh_renderer.h"

#include <algorithm>

namespace engine {

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::mesh() const {
  if (makeMesh_) {
    mesh_ = makeMesh_();
    // Dropping the maker makes it run once, even when it returned null.
    makeMesh_ = nullptr;
  }
  return mesh_;
}

std::vector<glm::mat4> SkinnedMeshRenderer::boneMatrices() const {
  const std::shared_ptr<Mesh>& made = mesh();
  const std::size_t poses = made ? made->bindPoses().size() : 0;
  std::vector<glm::mat4> matrices(poses, transform()->localToWorld());
  for (std::size_t i = 0; i < poses && i < bones_.size(); ++i) {
    if (Transform* bone = bones_[i].get()) {
      matrices[i] = bone->localToWorld() * made->bindPoses()[i];
    }
  }
  return matrices;
}

float SkinnedMeshRenderer::screenShare(const glm::mat4& projection, const glm::vec3& eye) const {
  const Bounds bounds = worldBounds();
  const float radius = glm::length(bounds.extents());
  // Measured to the near side of the bounding sphere; the floor covers an eye inside it. Radius 1
  // seen from 11 with a projection scale of 1 gives 1 / 10 = 0.1.
  const float distance = std::max(glm::distance(eye, bounds.center()) - radius, 1e-3f);
  // projection[1][1] is 1 / tan(half the vertical field of view).
  return std::min(radius * projection[1][1] / distance, 1.0f);
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  const Transform* anchor = rootBone_ ? rootBone_.get() : transform();
  const std::shared_ptr<Mesh>& made = mesh();
  if (!made) return Bounds(anchor->position(), glm::vec3(0.0f));
  return made->bounds().transformed(anchor->localToWorld());
}

}  // namespace engine
