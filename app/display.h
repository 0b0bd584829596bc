#pragma once

#include <memory>
#include <string>

#include "render/gl/gl_render_backend.h"
#include "render/gl/offscreen_gl_context.h"
#include "render/gl/picture_writer.h"
#include "window/window.h"

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace app {

// Class representing where the game's pictures go: a window (the page's canvas in a
// browser), or an off-screen picture for headless runs that save screenshots. Its job is to open
// one, put the GL drawing backend into the engine's render system and, for a window, carry the
// window's events to the input system each frame. It must go before the engine does: it hands the
// engine a headless backend again while its context still exists.
class Display {
 public:
  enum class Kind { Window, Offscreen };

  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens a display of this kind for the engine (a window as `window` says), or nullptr
  // with the reason in `error`.
  static std::unique_ptr<Display> open(engine::Engine& engine, Kind kind, std::string& error,
                                       const engine::WindowSettings& window = {});

  Kind kind() const { return kind_; }
  // Takes the window's events into the input queue; false once the window was closed. An
  // off-screen display is always open.
  bool pollEvents(engine::InputSystem& input);
  // Hands the last drawn frame to be written as a PNG file beside the next frames; false
  // with the reason in `error` when there is none yet. A file that cannot be written is
  // reported by finishPictures.
  bool captureFrame(const std::string& path, std::string& error) const;
  // Waits until every picture handed in is on disk; logs each that could not be written and
  // returns how many those were.
  int finishPictures() const;
  // In a page, sends the input script's events through the page (see WebWindow::relayToPage)
  // until the display goes; elsewhere, and off screen, the script feeds the game directly.
  void relayScriptThroughWindow(engine::InputSystem& input);
  // What the last frame asked of the GPU.
  const engine::GlFrameStats& lastFrame() const;
  // A line naming the video driver and renderer, for the log.
  std::string describe() const;

 private:
  explicit Display(engine::Engine& engine) : engine_(engine) {}

  engine::Engine& engine_;
  Kind kind_ = Kind::Offscreen;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::OffscreenGlContext> offscreen_;
  engine::GlRenderBackend* backend_ = nullptr;
  engine::InputSystem* relayed_ = nullptr;
  // Started with the first picture; a window that saves none has no threads for it.
  mutable std::unique_ptr<engine::PictureWriter> pictures_;
};

}  // namespace app
