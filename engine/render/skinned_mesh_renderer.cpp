/*
 * Places a skinned mesh in the world, with one matrix per bind pose and a box that follows the
 * root bone.
 */
#include "render/skinned_mesh_renderer.h"

namespace engine {

std::vector<glm::mat4> SkinnedMeshRenderer::boneMatrices() const {
  const std::size_t poses = mesh_ ? mesh_->bindPoses().size() : 0;
  // Each entry starts as the renderer's own transform: with 3 bind poses and 2 live bones, entry 2
  // keeps it.
  std::vector<glm::mat4> matrices(poses, transform()->localToWorld());
  for (std::size_t i = 0; i < poses && i < bones_.size(); ++i) {
    if (Transform* bone = bones_[i].get()) {
      matrices[i] = bone->localToWorld() * mesh_->bindPoses()[i];
    }
  }
  return matrices;
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  const Transform* anchor = rootBone_ ? rootBone_.get() : transform();
  if (!mesh_) return Bounds(anchor->position(), glm::vec3(0.0f));
  return mesh_->bounds().transformed(anchor->localToWorld());
}

}  // namespace engine
