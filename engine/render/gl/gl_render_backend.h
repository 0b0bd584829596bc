#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/render_backend.h"

namespace engine {

// What the GPU was asked to do in one frame.
struct GlFrameStats {
  int cameras = 0;
  // Draw calls of every kind: sky, mesh batches, skinned bodies, particles, trails,
  // filters and the interface.
  int drawCalls = 0;
  // Triangles sent to the GPU (instances counted one by one).
  std::size_t triangles = 0;
  // Mesh renderers drawn, and the instanced batches they were drawn in.
  int meshRenderers = 0;
  int meshBatches = 0;
  // Views whose drawn picture was copied (at half size) for the water in them to mirror; a
  // view without water in sight makes no copy.
  int waterReflections = 0;
  // Meshes and textures the GPU holds copies of at the frame's end.
  std::size_t meshesHeld = 0;
  std::size_t texturesHeld = 0;
  // Picture copies held at the frame's end: the view depth and the picture the water read
  // and the picture the filters read (none when frames are drawn on demand).
  int copiesHeld = 0;
};

// Class representing drawing with OpenGL ES 3 into the context current on this thread (a window's,
// or an off-screen one). Its job is to turn each camera's render view into pixels: clear as the
// camera says (sky, colour, depth, nothing), draw the terrain and meshes with vertex colour times
// "_Color" (times "_MainTex") under a sun with fog and, when the quality level has them, the
// shadows of the main view's casters, renderers that share a mesh (or small meshes of one shape)
// drawn as one instanced batch, skinned bodies casting shadows like the rest, particles and trails,
// then the camera's filters. A material with "_Outline" above 0 gets an outline that many metres
// wide in "_OutlineColor" (black when unset) around its silhouette; one with a cube map under
// "_Cube" adds its reflection of the view times "_ReflectAmount" (0.5 when unset); one with
// "_DrawDistance" above 0 is not drawn on renderers farther than that many metres from the camera;
// at the end of the frame it draws the interface and overlay labels of the running engine. The 3D
// picture is drawn at the quality level's render scale and scaled up under the interface. Every
// frame is drawn into a picture of its own, so it can be saved as a PNG; in a window the picture is
// then copied to the screen and presented.
class GlRenderBackend final : public RenderBackend {
 public:
  // Where finished frames go: to the window's screen (then `present` swaps), or nowhere.
  enum class Target { Window, Offscreen };

  ~GlRenderBackend() override;

  // A backend drawing with the current context, or nullptr with the reason in `error`.
  static std::unique_ptr<GlRenderBackend> create(Target target, std::function<void()> present,
                                                 std::string& error);

  void beginFrame(int screenWidth, int screenHeight) override;
  void drawView(const RenderView& view) override;
  void endFrame() override;

  // Writes the last completed frame as a PNG file; false (with the reason in `error`) when
  // there is no frame yet or the file cannot be written.
  bool captureFrame(const std::string& path, std::string& error) const;
  // The last completed frame as RGB8 pixels, rows from the bottom up.
  std::vector<std::uint8_t> readPixels() const;
  // Hands the last completed frame's pixels to `ready` later: just before the next frame is
  // drawn over it, or at deliverPixels. The GPU draws it meanwhile, so the frame that asked
  // goes on without waiting. False when there is no frame yet.
  bool readPixelsLater(PixelsReady ready);
  bool readFrameLater(PixelsReady ready) override { return readPixelsLater(std::move(ready)); }
  // Hands over now every frame asked for by readPixelsLater.
  void deliverPixels();
  // Size of the last completed frame in pixels.
  int frameWidth() const;
  int frameHeight() const;

  // The counts of the last completed frame.
  const GlFrameStats& lastFrame() const;
  // Whether the interface and overlay labels are drawn at the end of each frame (on).
  void setDrawInterface(bool draw);
  // Whether small rigid meshes of one shape (boxes, crowns of one ring count) that share a
  // look are drawn together in one instanced call from the vertex pool (on); off, each mesh
  // has batches of its own. The picture is the same either way.
  void setPooledBatches(bool pooled);
  // The driver's renderer name.
  std::string rendererName() const;

 private:
  struct State;
  explicit GlRenderBackend(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine
