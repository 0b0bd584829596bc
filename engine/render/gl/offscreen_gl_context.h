#pragma once

#include <memory>
#include <string>

namespace engine {

// Class representing an OpenGL ES 3 context with no window and no display server: Mesa's
// surfaceless EGL platform, made current on the calling thread. Whoever draws with it
// renders into a framebuffer of its own. Tests, screenshots and headless runs use it.
class OffscreenGlContext {
 public:
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  // A current context, or nullptr with the reason in `error`.
  static std::unique_ptr<OffscreenGlContext> create(std::string& error);

  // The driver's renderer string ("llvmpipe ...").
  const std::string& renderer() const { return renderer_; }

 private:
  OffscreenGlContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string renderer_;
};

}  // namespace engine
