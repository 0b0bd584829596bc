#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/render_view.h"

namespace engine {

// Class representing what turns render views into pixels: the GPU backend in a window or
// off screen, or a headless stand-in. The render system calls it once per frame:
// beginFrame, drawView for each camera in draw order, endFrame.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // A new frame for a screen of this size in pixels.
  virtual void beginFrame(int screenWidth, int screenHeight) = 0;
  // Draws one camera's view on top of what is there.
  virtual void drawView(const RenderView& view) = 0;
  // The frame is complete (present it, or keep it for a screenshot).
  virtual void endFrame() = 0;

  // Receives a frame's pixels (RGB8, rows from the bottom up: a frame is opaque) and its size.
  using PixelsReady = std::function<void(std::vector<std::uint8_t> pixels, int width, int height)>;
  // Hands the last completed frame's pixels to `ready`, now or before the next frame is drawn
  // over it; false when there is no frame yet or the backend keeps no pictures.
  virtual bool readFrameLater(PixelsReady /*ready*/) { return false; }
};

}  // namespace engine
