#pragma once

#include "core/log.h"
#include "core/statics.h"

namespace engine {

// Class representing the size of the picture the game draws into, in pixels: the window's
// drawable size, or the off-screen size when headless (1280 x 720 until told otherwise).
// Process-wide; the window or the headless start-up sets it, cameras and the interface
// read it.
class Screen {
 public:
  // Width and height in pixels.
  static int width() { return width_; }
  static int height() { return height_; }
  // Width over height.
  static float aspect() { return float(width_) / float(height_); }
  // Sets the size in pixels; sizes below 1 pixel are refused with a log line.
  static void setSize(int width, int height) {
    if (width < 1 || height < 1) {
      Log::warning("screen size {}x{} refused: both sides must be at least 1 pixel", width, height);
      return;
    }
    width_ = width;
    height_ = height;
  }

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline const StaticReset reset_{[] {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
  }};
};

}  // namespace engine
