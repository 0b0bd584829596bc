#pragma once

#include <memory>
#include <vector>

#include "core/ref.h"
#include "core/transform.h"
#include "render/mesh.h"
#include "render/renderer.h"

namespace engine {

// Class representing a mesh bent by a skeleton: each vertex follows the bones of its bone
// weights, bone i being entry i of bones() with bind pose i of the mesh. An animal's body
// is one. References to bones inside a template point into the copy when it is copied.
class SkinnedMeshRenderer final : public Renderer {
  ENGINE_COMPONENT(SkinnedMeshRenderer)
  SkinnedMeshRenderer() = default;

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void setBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  // The transform the bounds follow; the renderer's own transform when empty.
  Transform* rootBone() const { return rootBone_.get(); }
  void setRootBone(Transform* bone) { rootBone_ = bone; }

  // Skinning matrix of each bone (mesh space to world space) for the current pose; bones
  // that are gone, or missing bind poses, leave the vertex where the renderer's transform
  // puts it.
  std::vector<glm::mat4> boneMatrices() const;

  // The mesh's bind-pose bounds moved by the root bone (or own transform).
  Bounds worldBounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace engine
