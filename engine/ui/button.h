#pragma once

#include "ui/selectable.h"
#include "ui/ui_event.h"

namespace engine {

// Class representing an on-screen button. A press and release over it fires `onClick` once,
// at the release, when it is still interactable and active then; a release elsewhere, or a
// press taken over by a scroll view, fires nothing. Listeners take nothing, or a fixed int or
// bool given when they were bound.
class Button final : public Selectable {
  ENGINE_COMPONENT(Button)

  UiEvent<> onClick;

  void onPointerUp(const PointerEventData& event, bool over) override;
};

}  // namespace engine
