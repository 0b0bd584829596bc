#pragma once

#include <memory>
#include <vector>

#include "core/bounds.h"
#include "core/component.h"
#include "render/material.h"

namespace engine {

// Class representing something drawn with materials: the base of the mesh, skinned-mesh
// and trail renderers. Its job is to keep the material slots and tell the render system
// when it is drawn. Slots share their materials with whoever else holds them; material()
// gives the renderer its own copy first, so changing it changes this renderer only. A copy
// of a renderer (for copies of templates) shares the materials it had and owns none.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  // Slot 0, shared as it is; nullptr when there are no slots.
  std::shared_ptr<Material> sharedMaterial() const;
  // Puts a material in slot 0 (adding the slot if needed), shared as it is.
  void setSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // Slot 0 as this renderer's own material: copied from the shared one on first use.
  // nullptr when there are no slots.
  std::shared_ptr<Material> material();
  // Every slot as this renderer's own material.
  std::vector<std::shared_ptr<Material>> materials();
  // True when the material in the slot is this renderer's own copy.
  bool ownsMaterial(std::size_t slot) const;

  // The layer of its object (0 to 31).
  int layer() const;
  // Whether it throws shadows on other surfaces when the quality level draws shadows.
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool cast) { castShadows_ = cast; }

  // The box it covers in world space (metres).
  virtual Bounds worldBounds() const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  bool castShadows_ = true;
};

}  // namespace engine
