#pragma once

#include <memory>
#include <string>

#include "window/window_settings.h"

namespace engine {

class InputSystem;

// Class representing the desktop window with its OpenGL ES 3.0 context (SDL2 underneath,
// never seen by callers). Its job is to open the window, keep Screen's size equal to its
// drawable size, turn the mouse, touch, wheel and key events it receives into the engine's
// input events (positions in drawable pixels from the bottom left) and present frames.
// F11 switches full screen. Closing the window asks the game to quit.
class SdlWindow {
 public:
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window with its context current, or nullptr with the reason in `error`. The
  // video driver is chosen first (see chooseVideoDriver).
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);

  // The SDL video driver for this environment: the one already in SDL_VIDEODRIVER, else x11
  // when an X display is named, wayland when only a Wayland display is, else offscreen
  // (the automatic choice tries Wayland first, which fails noisily under X).
  static std::string chooseVideoDriver(const char* preset, const char* x11Display,
                                       const char* waylandDisplay);

  // Reads every waiting event, pushing input events into `input`; false once the window
  // has been asked to close.
  bool pollEvents(InputSystem& input);
  // Shows the frame drawn into the context.
  void swapBuffers();

  bool fullscreen() const { return fullscreen_; }
  // Switches between a window and the desktop's full screen.
  void setFullscreen(bool fullscreen);
  // Drawable size in pixels (what Screen holds).
  int drawableWidth() const;
  int drawableHeight() const;
  // The video driver in use ("x11", "offscreen", ...).
  const std::string& videoDriver() const { return driver_; }
  // Shows or hides the pointer and keeps it inside the window (as the input system asks).
  void applyPointerState(const InputSystem& input);

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);

  void updateScreenSize();

  std::unique_ptr<Impl> impl_;
  std::string driver_;
  bool fullscreen_ = false;
};

}  // namespace engine
