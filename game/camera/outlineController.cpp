/*
 * Shows or hides a model's outline by writing to its material. onStart picks the renderer the
 * other methods need; without one they do nothing and the outline counts as hidden. The state is
 * not stored but read back from the width, so it follows a material swapped in by other code.
 */
#include "camera/outlineController.h"

#include "core/game_object.h"
#include "core/statics.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/skinned_mesh_renderer.h"

namespace game {

namespace {

// Empties the static reference on a reset, so it does not carry over.
const engine::StaticReset reset{[] { outlineController::inst = nullptr; }};

}  // namespace

void outlineController::onStart() {
  inst = this;
  // The skinned renderer wins when an object has both kinds.
  engine::Renderer* found = gameObject()->getComponent<engine::SkinnedMeshRenderer>();
  if (!found) found = gameObject()->getComponent<engine::MeshRenderer>();
  renderer = found;
}

void outlineController::showOutline() {
  // Without a model there is nothing to outline.
  if (!renderer) return;
  const std::shared_ptr<engine::Material> material = renderer->material();
  if (!material) return;
  material->setFloat("_Outline", maxOutlineWidth);
  material->setColor("_OutlineColor", OutlineColor);
}

void outlineController::HideOutline() {
  if (!renderer) return;
  if (const std::shared_ptr<engine::Material> material = renderer->material()) {
    material->setFloat("_Outline", 0.0f);
  }
}

bool outlineController::outlineShown() const {
  if (!renderer) return false;
  const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
  // Only the width decides, since hiding leaves the colour set.
  return material && material->getFloat("_Outline") > 0.0f;
}

}  // namespace game
