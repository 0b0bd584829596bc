/*
 * Tracks whether a widget is held and derives its look and tint from that and the interactable
 * flag. A press sets the hold, while release, cancellation, disabling or losing interactability
 * clears it.
 */
#include "ui/selectable.h"

#include "core/game_object.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerHandler(other),
      targetGraphic(other.targetGraphic),
      normalTint(other.normalTint),
      pressedTint(other.pressedTint),
      disabledTint(other.disabledTint),
      interactable_(other.interactable_) {}

void Selectable::setInteractable(bool interactable) {
  interactable_ = interactable;
  // Making the widget interactable again in mid-press does not restore the pressed look.
  if (!interactable) held_ = false;
}

Selectable::Look Selectable::look() const {
  // Reads only the flag, so a disabled component that is still interactable reports Normal.
  if (!interactable_) return Look::Disabled;
  return held_ ? Look::Pressed : Look::Normal;
}

vec4 Selectable::tint() const {
  switch (look()) {
    case Look::Disabled:
      return disabledTint;
    case Look::Pressed:
      return pressedTint;
    case Look::Normal:
      break;
  }
  return normalTint;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* target = targetGraphic.get()) return target;
  return gameObject()->getComponent<Graphic>();
}

void Selectable::onPointerDown(const PointerEventData& /*event*/) {
  // A press on a non-interactive widget is received but leaves it not held.
  held_ = isInteractive();
}

void Selectable::onPointerUp(const PointerEventData& /*event*/, bool /*over*/) {
  held_ = false;
}

void Selectable::onPointerCancel() {
  held_ = false;
}

void Selectable::onDisable() {
  held_ = false;
}

}  // namespace engine
