/*
 * Scrolls by shifting the content's anchored position. The scroll position is not stored but
 * measured from the screen rectangles of content and viewport, so a drag reads it, subtracts its
 * movement as a fraction of the hidden width and sets it again. Pointer down arms the dragging
 * flag, and up or cancel clears it.
 */
#include "ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "ui/ui_system.h"

namespace engine {

ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      PointerHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal) {}

RectTransform* ScrollRect::viewportRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return getComponent<RectTransform>();
}

Rect ScrollRect::viewportScreenRect() const {
  const RectTransform* view = viewportRect();
  return view ? view->screenRect(UiSystem::screenSize()) : Rect{};
}

float ScrollRect::hiddenWidth() const {
  const RectTransform* moving = content.get();
  if (!moving) return 0.0f;
  return moving->screenRect(UiSystem::screenSize()).width - viewportScreenRect().width;
}

float ScrollRect::horizontalNormalizedPosition() const {
  const RectTransform* moving = content.get();
  const float hidden = hiddenWidth();
  if (!moving || hidden <= 0.0f) return 0.0f;
  const float contentLeft = moving->screenRect(UiSystem::screenSize()).x;
  // With the viewport's left edge at 100, the content's at -50 and 300 pixels hidden, the position
  // is 150 / 300 = 0.5.
  return std::clamp((viewportScreenRect().x - contentLeft) / hidden, 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
  RectTransform* moving = content.get();
  const float hidden = hiddenWidth();
  if (!moving || hidden <= 0.0f || std::isnan(position)) return;
  const vec2 screen = UiSystem::screenSize();
  position = std::clamp(position, 0.0f, 1.0f);
  const float wantedLeft = viewportScreenRect().x - position * hidden;
  const float shiftPixels = wantedLeft - moving->screenRect(screen).x;
  // The anchored position is in the parent's units, so the pixel shift is divided by the parent's
  // scale: 30 pixels at 2 pixels per unit move it 15 units.
  const float pixelsPerUnit = moving->parentPixelsPerUnit(screen).x;
  if (pixelsPerUnit <= 0.0f) return;
  moving->anchoredPosition.x += shiftPixels / pixelsPerUnit;
}

void ScrollRect::onPointerDown(const PointerEventData& /*event*/) {
  dragging_ = horizontal;
}

void ScrollRect::onPointerDrag(const PointerEventData& event) {
  // Checked again because horizontal may be switched off in the middle of a drag.
  if (!dragging_ || !horizontal) return;
  const float hidden = hiddenWidth();
  if (hidden <= 0.0f) return;
  // The content follows the finger: moving left brings its right part into view.
  setHorizontalNormalizedPosition(horizontalNormalizedPosition() - event.delta.x / hidden);
}

void ScrollRect::onPointerUp(const PointerEventData& /*event*/, bool /*over*/) {
  dragging_ = false;
}

void ScrollRect::onPointerCancel() {
  dragging_ = false;
}

}  // namespace engine
