#pragma once

#include <string>

#include "core/transform.h"
#include "ui/rect.h"
#include "ui/text_alignment.h"

namespace engine {

// How an overlay label is drawn: font size in pixels, colour (red, green, blue, opacity
// 0..1), placement in its rectangle and whether lines break at its width.
struct LabelStyle {
  int fontSize = 14;
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
};

// One label of the immediate-mode overlay. Its rectangle is in pixels from the TOP LEFT of
// the screen, y growing downwards, as immediate-mode interfaces measure.
struct OverlayLabel {
  Rect rect;
  std::string text;
  LabelStyle style;

  // The same rectangle measured from the bottom left, as the rest of the interface is.
  Rect bottomLeftRect(float screenHeight) const {
    return {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
  }
};

}  // namespace engine
