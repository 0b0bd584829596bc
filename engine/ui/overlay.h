#pragma once

#include <string>
#include <vector>

#include "ui/overlay_label.h"

namespace engine {

// The immediate-mode overlay: labels drawn over everything else, asked for anew every frame
// from a behaviour's onOverlay(). The frame's labels collect in a list (in call order, later
// ones on top) that the renderer reads at the end of the overlay pass; the list empties at
// the start of the next frame. Speaks for the running Engine's interface system.
class Overlay {
 public:
  // Draws `text` in `rect` (pixels from the top left, y down) with `style` this frame.
  static void label(const Rect& rect, std::string text, const LabelStyle& style = {});
  // The screen's width and height in pixels.
  static vec2 screenSize();
  // This frame's labels so far.
  static const std::vector<OverlayLabel>& labels();
};

}  // namespace engine
