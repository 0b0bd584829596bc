#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/graphic.h"
#include "ui/pointer_handler.h"

namespace engine {

// Class representing the shared part of the widgets a player presses (buttons, sliders,
// toggles): whether it takes input, and the look the renderer gives it. A widget that is not
// interactable still catches the pointer (so nothing under it fires) but does nothing. The
// renderer multiplies the colour of `targetGraphic` (the widget's own image when empty) by
// the tint of the current look.
class Selectable : public Component, public PointerHandler {
 public:
  enum class Look { Normal, Pressed, Disabled };

  Selectable() = default;
  // Copies keep the configuration, not a press in progress.
  Selectable(const Selectable& other);

  Ref<Graphic> targetGraphic;
  vec4 normalTint{1.0f, 1.0f, 1.0f, 1.0f};
  vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // Interactable and enabled on an active object.
  bool isInteractive() const { return interactable_ && isActiveAndEnabled(); }

  // The look to draw: Disabled when not interactable, Pressed while held down, else Normal.
  Look look() const;
  vec4 tint() const;
  // The graphic the tint applies to: targetGraphic, or the first graphic on this object.
  Graphic* tintedGraphic() const;

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event, bool over) override;
  void onPointerCancel() override;

 protected:
  void onDisable() override;
  bool held() const { return held_; }

 private:
  bool interactable_ = true;
  bool held_ = false;
};

}  // namespace engine
