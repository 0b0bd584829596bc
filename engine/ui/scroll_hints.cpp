#include "ui/scroll_hints.h"

#include <algorithm>

namespace engine {

namespace {

// Positions this close to an end count as the end, so a marker does not flicker there.
constexpr float kEndSlack = 0.005f;
// A page keeps a little of what was in view, so the eye can follow.
constexpr float kPageShare = 0.8f;

void show(const Ref<GameObject>& marker, bool shown) {
  if (GameObject* object = marker.get(); object && object->activeSelf() != shown) {
    object->setActive(shown);
  }
}

}  // namespace

void ScrollHints::page(int direction) {
  ScrollRect* view = scroll.get();
  if (!view || direction == 0) return;
  const float hidden = view->hiddenWidth();
  if (hidden <= 0.0f) return;
  const float step = kPageShare * view->viewportScreenRect().width / hidden;
  view->setHorizontalNormalizedPosition(std::clamp(
      view->horizontalNormalizedPosition() + (direction < 0 ? -step : step), 0.0f, 1.0f));
}

void ScrollHints::lateUpdate() {
  const ScrollRect* view = scroll.get();
  const bool scrolls = view && view->hiddenWidth() > 0.5f;
  const float position = scrolls ? view->horizontalNormalizedPosition() : 0.0f;
  show(before, scrolls && position > kEndSlack);
  show(after, scrolls && position < 1.0f - kEndSlack);
}

}  // namespace engine
