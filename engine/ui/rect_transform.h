#pragma once

#include "core/component.h"
#include "core/transform.h"
#include "ui/rect.h"

namespace engine {

class Canvas;

// Class representing where an interface element sits inside its parent's rectangle. It sits
// beside the object's Transform. The anchors (fractions of the parent's rectangle, 0..1) give
// a reference area; `sizeDelta` is added to the anchors' span to give the size, and
// `anchoredPosition` moves the pivot away from the anchors' point under the pivot. Units are
// canvas units (see Canvas); the chain ends at the nearest Canvas, whose rectangle is the
// whole screen. The object's local scale (x, y) scales it about its pivot, for itself and
// everything below it; its rotation is drawn but not used for pointer hits.
class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)

  vec2 anchorMin{0.5f, 0.5f};
  vec2 anchorMax{0.5f, 0.5f};
  vec2 pivot{0.5f, 0.5f};
  vec2 anchoredPosition{0.0f, 0.0f};
  vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent: anchors at the corners, no offsets.
  void stretch();
  // A fixed-size box whose anchors and pivot all sit at `anchor` (fractions of the parent).
  void place(vec2 anchor, vec2 position, vec2 size);

  // Its rectangle in the parent's space, given the parent's rectangle in that space.
  Rect rectIn(const Rect& parentRect) const;
  // Its rectangle on a screen of this size: pixels, origin bottom left, with the canvas
  // scale and every local scale on the way up applied.
  Rect screenRect(vec2 screenSize) const;
  // The same for the running engine's screen.
  Rect screenRect() const;
  // Pixels per unit of this element's own space (its children's offsets and, for a text,
  // its font size), per axis: the canvas scale times the local scales on the way up.
  vec2 pixelsPerUnit(vec2 screenSize) const;
  // Pixels per unit of its parent's space (what its anchored position is measured in).
  vec2 parentPixelsPerUnit(vec2 screenSize) const;
  // Its size in its own units (canvas units, before any local scale).
  vec2 size(vec2 screenSize) const;
  // The sum of the local z rotations (degrees, counter-clockwise) up to the canvas.
  float screenRotation() const;

  // The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;
  // The RectTransform of the parent object, or nullptr at the canvas or without one.
  RectTransform* parentRect() const;

 private:
  // Maps a point of an element's space to screen pixels.
  struct Mapping {
    vec2 scale{1.0f};
    vec2 offset{0.0f};
    vec2 apply(vec2 point) const { return point * scale + offset; }
  };
  // This element's rectangle in its parent's space, the parent space's mapping, and the
  // mapping of its own space (the parent's with this element's scale about its pivot).
  void resolve(vec2 screenSize, Rect& rect, Mapping& parentMapping, Mapping& ownMapping) const;
};

}  // namespace engine
