#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/pointer_handler.h"
#include "ui/rect.h"
#include "ui/rect_transform.h"

namespace engine {

// Class representing a horizontal scroll view: a wide content rectangle seen through a
// narrower viewport that clips it. The horizontal normalised position says which part is in
// view: 0 the left end, 1 the right end (held within 0..1; a content no wider than the
// viewport stays where it is). Dragging moves the content with the pointer, also when the
// press began on a button inside it, which then does not fire.
class ScrollRect final : public Component, public PointerHandler {
  ENGINE_COMPONENT(ScrollRect)

  ScrollRect() = default;
  // Copies keep the configuration, not a drag in progress.
  ScrollRect(const ScrollRect& other);

  // The moving rectangle; a child of the viewport.
  Ref<RectTransform> content;
  // The clipping window; this object's own rectangle when empty.
  Ref<RectTransform> viewport;
  // Drags scroll only when set.
  bool horizontal = true;

  // Which part of the content is in view, 0..1; 0 when nothing can scroll.
  float horizontalNormalizedPosition() const;
  // Moves the content so the position reads `position` (clamped to 0..1).
  void setHorizontalNormalizedPosition(float position);
  // The viewport's rectangle on screen, pixels: what descendants of it are clipped to.
  Rect viewportScreenRect() const;
  // The viewport's RectTransform (the `viewport` field or this object's own).
  RectTransform* viewportRect() const;
  // Content width beyond the viewport's, in pixels; 0 or less means nothing to scroll.
  float hiddenWidth() const;

  void onPointerDown(const PointerEventData& event) override;
  void onPointerDrag(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event, bool over) override;
  void onPointerCancel() override;
  bool takesChildDrags() const override { return horizontal && isActiveAndEnabled(); }

  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
};

}  // namespace engine
