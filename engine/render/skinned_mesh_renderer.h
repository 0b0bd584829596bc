#pragma once

#include <functional>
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

  // The mesh, made on first use when it was given as a maker.
  const std::shared_ptr<Mesh>& mesh() const;
  void setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    makeMesh_ = nullptr;
  }
  // A big mesh costly to make is made only once something first needs it (a drawn frame,
  // its bounds): a body nobody ever draws never has it made. A copy taken before then
  // calls the maker itself.
  void setMeshMaker(std::function<std::shared_ptr<Mesh>()> make) {
    mesh_.reset();
    makeMesh_ = std::move(make);
  }
  bool meshMade() const { return !makeMesh_; }

  // A lighter mesh on the same bones, drawn instead once the body covers less than
  // `screenShare` of the view's height; none by default.
  const std::shared_ptr<Mesh>& farMesh() const { return farMesh_; }
  float farScreenShare() const { return farScreenShare_; }
  void setFarMesh(std::shared_ptr<Mesh> mesh, float screenShare) {
    farMesh_ = std::move(mesh);
    farScreenShare_ = screenShare;
  }
  // The mesh to draw for a body that covers `screenShare` of the view's height.
  const std::shared_ptr<Mesh>& meshFor(float screenShare) const {
    return farMesh_ && screenShare < farScreenShare_ ? farMesh_ : mesh();
  }
  // The share of the height of a view (projection `projection`, seen from `eye`) the body
  // covers, from its bounds.
  float screenShare(const glm::mat4& projection, const glm::vec3& eye) const;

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
  mutable std::shared_ptr<Mesh> mesh_;
  mutable std::function<std::shared_ptr<Mesh>()> makeMesh_;
  std::shared_ptr<Mesh> farMesh_;
  float farScreenShare_ = 0.0f;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace engine
