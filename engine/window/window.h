#pragma once

// The game's window as the build has it: the desktop's SDL window or the page's canvas, both
// with the same calls.
#ifdef __EMSCRIPTEN__
#include "window/web_window.h"
namespace engine {
using Window = WebWindow;
}
#else
#include "window/sdl_window.h"
namespace engine {
using Window = SdlWindow;
}
#endif
