#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "ui/scroll_rect.h"

namespace engine {

// Class representing the signs that a scroll view holds more than it shows: a marker at
// each side, shown while content lies beyond that edge. The markers may be buttons that
// page the view toward their side.
class ScrollHints final : public Behaviour {
  ENGINE_COMPONENT(ScrollHints)

  Ref<ScrollRect> scroll;
  // Shown while content lies left of the view, and right of it.
  Ref<GameObject> before;
  Ref<GameObject> after;

  // Moves the view by most of its own width: toward the start (negative) or the end.
  void page(int direction);

 protected:
  void lateUpdate() override;
};

}  // namespace engine
