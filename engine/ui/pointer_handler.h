#pragma once

#include "core/transform.h"

namespace engine {

// What the interface tells a widget about one pointer's press. Positions in pixels from the
// bottom left; `delta` is the move since the last event of this press.
struct PointerEventData {
  int pointer = 0;
  vec2 position{0.0f};
  vec2 pressPosition{0.0f};
  vec2 delta{0.0f};
};

// The part of a widget that takes pointer presses. The interface system finds the topmost
// raycast target under a press, then the nearest handler on it or its parents; that handler
// keeps the press (its drags and its release) until the pointer goes up, unless a handler
// above it that takes children's drags claims the press once it has moved far enough.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // The pointer went down on this widget.
  virtual void onPointerDown(const PointerEventData& /*event*/) {}
  // The pointer moved while pressing this widget.
  virtual void onPointerDrag(const PointerEventData& /*event*/) {}
  // The pointer went up; `over` tells whether it is still over this widget.
  virtual void onPointerUp(const PointerEventData& /*event*/, bool /*over*/) {}
  // The press was taken away (by a scroll view, or the widget went away).
  virtual void onPointerCancel() {}
  // Whether this widget takes over presses that begin on widgets below it once they drag.
  virtual bool takesChildDrags() const { return false; }
  // Whether this handler can take a press right now (a scroll view with nothing to scroll
  // can't); one that can't passes the press on to the next handler up.
  virtual bool acceptsPress() const { return true; }
};

}  // namespace engine
