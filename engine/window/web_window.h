#pragma once

#include <memory>
#include <string>

#include "window/window_settings.h"

namespace engine {

class InputSystem;
struct InputEvent;

// Class representing the page's canvas with its WebGL 2 context, the browser's stand-in for
// the desktop window (same calls as SdlWindow). Its job is to keep the canvas drawing at the
// size the page shows it (times the device's pixel ratio, through resizes and turns of the
// phone), turn the page's mouse, touch, wheel and key events into the engine's input events
// (positions in drawable pixels from the bottom left) and switch full screen. The browser
// shows each frame when the frame's callback returns, so presenting only tells the page that
// one more frame was drawn (Module.onFrameDrawn).
class WebWindow {
 public:
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // Opens the canvas "#canvas" with its context current, or nullptr with the reason.
  static std::unique_ptr<WebWindow> open(const WindowSettings& settings, std::string& error);

  // Hands the events gathered since the last call to `input`; a page is never closed from
  // inside, so always true.
  bool pollEvents(InputSystem& input);
  void swapBuffers();

  bool fullscreen() const;
  // Asks the browser for full screen (granted within the next tap or key press).
  void setFullscreen(bool fullscreen);
  int drawableWidth() const;
  int drawableHeight() const;
  const std::string& videoDriver() const { return driver_; }
  // Hides the pointer over the canvas while the game holds it.
  void applyPointerState(const InputSystem& input);
  // Hands `event` to the browser as the page's own input (a finger's touch, a key, a wheel
  // turn on the canvas) and pushes what the page's handlers made of it into `input` at once:
  // the built-in player plays through the page's input path.
  void relayToPage(const InputEvent& event, InputSystem& input);

 private:
  struct Impl;
  explicit WebWindow(std::unique_ptr<Impl> impl);

  void updateScreenSize();

  std::unique_ptr<Impl> impl_;
  std::string driver_ = "browser";
};

}  // namespace engine
