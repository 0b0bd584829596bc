#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "render/color.h"
#include "render/renderer.h"

namespace game {

// Class representing the outline switch of a model: it shows or hides the outline that the
// renderer draws from the material's "_Outline" width and "_OutlineColor". The renderer is
// the skinned model on its own object (or, for a model of rigid parts, the mesh on it); the
// outline is set on that renderer's own material, so models sharing a material stay apart.
class outlineController final : public engine::Behaviour {
  ENGINE_COMPONENT(outlineController)

  // The controller that started last.
  static inline engine::Ref<outlineController> inst;

  // The model's renderer, found on its own object at start.
  engine::Ref<engine::Renderer> renderer;
  // Outline width (metres) and colour while shown.
  float maxOutlineWidth = 0.03f;
  engine::Color OutlineColor{1.0f, 0.85f, 0.2f, 1.0f};

  // Draws the outline.
  void showOutline();
  // Removes the outline; nothing without a renderer.
  void HideOutline();
  // Whether the outline is drawn now.
  bool outlineShown() const;

 protected:
  void onStart() override;
};

}  // namespace game
