/*
 * Works out where interface elements land on screen by climbing to the nearest canvas and
 * combining rectangles and scales on the way back down. resolve() does this recursively, and the
 * size, pixels-per-unit and screen rectangle queries each pick out part of its result. Nothing is
 * cached, so a query reflects the current fields but repeats the whole climb.
 */
#include "ui/rect_transform.h"

#include <algorithm>

#include "core/game_object.h"
#include "ui/canvas.h"
#include "ui/ui_system.h"

namespace engine {

void RectTransform::stretch() {
  anchorMin = vec2(0.0f);
  anchorMax = vec2(1.0f);
  anchoredPosition = vec2(0.0f);
  sizeDelta = vec2(0.0f);
}

void RectTransform::place(vec2 anchor, vec2 position, vec2 size) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

Rect RectTransform::rectIn(const Rect& parentRect) const {
  const vec2 parentMin = parentRect.min();
  const vec2 parentSize = parentRect.size();
  const vec2 cornerMin = parentMin + parentSize * anchorMin;
  const vec2 cornerMax = parentMin + parentSize * anchorMax;
  // Equal anchors span nothing, so sizeDelta is then the full size. With anchors 0 and 1 in a
  // 200-wide parent, a sizeDelta of -20 gives 180, and a centred pivot puts the left edge at 10.
  const vec2 size = (cornerMax - cornerMin) + sizeDelta;
  // The pivot sits at the anchors' point under the pivot, moved by the anchored position.
  const vec2 pivotPoint = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
  const vec2 min = pivotPoint - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
  return getComponentInParent<Canvas>();
}

RectTransform* RectTransform::parentRect() const {
  // A canvas starts a new layout space, even when it sits below another canvas.
  if (gameObject()->getComponent<Canvas>()) return nullptr;
  for (Transform* at = transform()->parent(); at; at = at->parent()) {
    // Tested before the canvas, so an object carrying both is still returned as the parent and
    // resolves to the full screen rectangle.
    if (auto* rect = at->gameObject()->getComponent<RectTransform>()) return rect;
    if (at->gameObject()->getComponent<Canvas>()) return nullptr;
  }
  return nullptr;
}

void RectTransform::resolve(vec2 screenSize, Rect& rect, Mapping& parentMapping,
                            Mapping& ownMapping) const {
  // On a canvas object the anchors and local scale are ignored. A 1280x720 screen at scale 2 gives
  // a 640x360 rectangle.
  if (const Canvas* own = gameObject()->getComponent<Canvas>()) {
    const float scale = own->scale(screenSize);
    const vec2 size = own->size(screenSize);
    rect = {0.0f, 0.0f, size.x, size.y};
    parentMapping = {vec2(scale), vec2(0.0f)};
    ownMapping = parentMapping;
    return;
  }
  Rect parentRectangle;
  if (const RectTransform* parent = parentRect()) {
    Rect grandRect;
    Mapping grandMapping;
    // The parent's own mapping lands in parentMapping, because the parent's own space is the one
    // this element is laid out in.
    parent->resolve(screenSize, grandRect, grandMapping, parentMapping);
    parentRectangle = grandRect;
  } else {
    // The space of the nearest canvas (objects without a RectTransform in between lay out
    // nothing), or the bare screen when there is no canvas at all.
    const Canvas* root = canvas();
    const float scale = root ? root->scale(screenSize) : 1.0f;
    const vec2 size = root ? root->size(screenSize) : screenSize;
    parentRectangle = {0.0f, 0.0f, size.x, size.y};
    parentMapping = {vec2(scale), vec2(0.0f)};
  }
  rect = rectIn(parentRectangle);
  // This element's own space is its parent's, scaled about its pivot.
  const vec2 scale = vec2(transform()->localScale());
  const vec2 pivotPoint = rect.min() + rect.size() * pivot;
  ownMapping.scale = parentMapping.scale * scale;
  // The offset keeps the pivot fixed on screen. With a parent scale of 1, pivot at 100 and local
  // scale 2, it is -100, so 100 stays at 100 while 110 moves to 120.
  ownMapping.offset =
      parentMapping.scale * pivotPoint * (vec2(1.0f) - scale) + parentMapping.offset;
}

Rect RectTransform::screenRect(vec2 screenSize) const {
  Rect rect;
  Mapping parentMapping;
  Mapping ownMapping;
  resolve(screenSize, rect, parentMapping, ownMapping);
  const vec2 a = ownMapping.apply(rect.min());
  const vec2 b = ownMapping.apply(rect.max());
  // A negative scale mirrors the element; the rectangle keeps a positive size.
  return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}

Rect RectTransform::screenRect() const {
  return screenRect(UiSystem::screenSize());
}

vec2 RectTransform::pixelsPerUnit(vec2 screenSize) const {
  Rect rect;
  Mapping parentMapping;
  Mapping ownMapping;
  resolve(screenSize, rect, parentMapping, ownMapping);
  return ownMapping.scale;
}

vec2 RectTransform::parentPixelsPerUnit(vec2 screenSize) const {
  Rect rect;
  Mapping parentMapping;
  Mapping ownMapping;
  resolve(screenSize, rect, parentMapping, ownMapping);
  return parentMapping.scale;
}

vec2 RectTransform::size(vec2 screenSize) const {
  Rect rect;
  Mapping parentMapping;
  Mapping ownMapping;
  resolve(screenSize, rect, parentMapping, ownMapping);
  return rect.size();
}

float RectTransform::screenRotation() const {
  float degrees = 0.0f;
  for (Transform* at = transform(); at; at = at->parent()) {
    if (at->gameObject()->getComponent<Canvas>()) break;
    float z = at->localEulerAngles().z;
    // Counts 350 degrees as -10, so a parent turned by 10 brings the sum to 0, not 360.
    if (z > 180.0f) z -= 360.0f;
    degrees += z;
  }
  return degrees;
}

}  // namespace engine
