#pragma once

#include <memory>

#include "render/mesh.h"
#include "render/renderer.h"

namespace engine {

// Class representing a rigid mesh drawn at its object's transform, sub-mesh i with
// material slot i (the last material serves any sub-meshes beyond the slots).
class MeshRenderer final : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
  MeshRenderer() = default;

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // The mesh's bounds moved by the object's transform; an empty box at the object
  // without a mesh.
  Bounds worldBounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
