#pragma once

#include <string>

namespace engine {

// How the game's window opens.
struct WindowSettings {
  std::string title = "scopehunt";
  // Size in screen units before any resizing by the player (the page's canvas takes the size
  // the page gives it).
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // Frames waited for the display per presented frame (0 off, 1 every refresh).
  int swapInterval = 1;
};

}  // namespace engine
