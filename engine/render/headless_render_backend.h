#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/color.h"
#include "render/render_backend.h"

namespace engine {

// What one frame would have drawn.
struct RenderStats {
  int cameras = 0;
  int meshRenderers = 0;
  int skinnedRenderers = 0;
  int trails = 0;
  int particleSystems = 0;
  // Live particles over all drawn systems (counted once per camera that draws them).
  int particles = 0;
  int filters = 0;
  std::size_t triangles = 0;
  // Names of the cameras' objects, in draw order.
  std::vector<std::string> cameraNames;
};

// Class representing the drawing without a GPU: it counts, per frame, what each camera
// would draw. Tests and the autoplay player read the counts. A frame read back is a flat
// picture of the screen's size in the colour of the first camera's clear colour, so that
// whatever keeps pictures runs without a GPU too.
class HeadlessRenderBackend final : public RenderBackend {
 public:
  void beginFrame(int screenWidth, int screenHeight) override;
  void drawView(const RenderView& view) override;
  void endFrame() override;
  bool readFrameLater(PixelsReady ready) override;

  // The counts of the last completed frame.
  const RenderStats& lastFrame() const { return last_; }
  // Frames completed so far.
  std::uint64_t frameCount() const { return frames_; }
  // Screen size of the last frame, in pixels.
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  // The colour a read-back picture has: the first camera's clear colour of the last frame.
  Color currentBackground_{0.0f, 0.0f, 0.0f, 1.0f};
  Color background_{0.0f, 0.0f, 0.0f, 1.0f};
  RenderStats current_;
  RenderStats last_;
  std::uint64_t frames_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
