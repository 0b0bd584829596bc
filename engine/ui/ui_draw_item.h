#pragma once

#include "core/transform.h"
#include "ui/rect.h"

namespace engine {

class Image;
class Text;

// One thing the renderer draws for the interface this frame, in drawing order. Exactly one
// of `image` and `text` is set; the pointers are valid until the end of the frame.
struct UiDrawItem {
  const Image* image = nullptr;
  const Text* text = nullptr;
  // Where, in pixels from the bottom left.
  Rect rect;
  // The point it turns about (pixels) and the turn in degrees, counter-clockwise.
  vec2 pivot{0.0f};
  float rotation = 0.0f;
  // The graphic's colour times the tint of the widget it belongs to.
  vec4 color{1.0f};
  // Pixels per canvas unit of its canvas (font sizes are in canvas units).
  float scale = 1.0f;
  // When set, only the part inside `clip` (pixels) shows: a scroll view's viewport.
  bool clipped = false;
  Rect clip;
  int sortingOrder = 0;
};

}  // namespace engine
