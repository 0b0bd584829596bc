/*
 * Opens an OpenGL ES 3.0 window through SDL and turns SDL's events into the engine's input events.
 * Opening picks a video driver, starts SDL's video subsystem, then creates the window and its
 * context; a failure after that start is undone by the destructor of Impl. Polling drains SDL's
 * queue, converting positions to drawable pixels from the bottom left and tracking touches in
 * pointer slots that last between polls. Size changes and full screen switches both end in
 * updateScreenSize, which passes the drawable size to Screen.
 */
#include "window/sdl_window.h"

#include <SDL.h>

#include <cstdlib>

#include <glm/glm.hpp>

#include "core/log.h"
#include "core/screen.h"
#include "input/input_system.h"
#include "window/pointer_slots.h"

namespace engine {

namespace {

// Relies on Key holding A to Z, Num0 to Num9 and F1 to F12 in unbroken runs, in the order of SDL's
// codes: SDLK_c is SDLK_a + 2 and so gives Key::A + 2. Both enter keys share Key::Enter, and a
// code not listed becomes Key::Unknown, which pollEvents drops.
Key keyFor(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    default:
      return Key::Unknown;
  }
}

}  // namespace

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  PointerSlots fingers;

  // Impl is made only after the video subsystem has started, so the quit here pairs with that
  // start. The context goes before the window it draws to, and the null checks cover an open that
  // failed halfway.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Window coordinates (top left, screen units) to drawable pixels from the bottom left.
  glm::vec2 toPixels(float x, float y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawWidth = 1;
    int drawHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawWidth, &drawHeight);
    // Scales by pixels per screen unit, taking at least one unit to avoid dividing by zero. With a
    // 1280x720 window drawing 2560x1440, the mouse at (100, 50) becomes (200, 1340).
    const float sx = float(drawWidth) / float(std::max(windowWidth, 1));
    const float sy = float(drawHeight) / float(std::max(windowHeight, 1));
    return {x * sx, float(drawHeight) - y * sy};
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlWindow::~SdlWindow() = default;

std::string SdlWindow::chooseVideoDriver(const char* preset, const char* x11Display,
                                         const char* waylandDisplay) {
  // An empty variable counts as unset, the same as null.
  if (preset && *preset) return preset;
  if (x11Display && *x11Display) return "x11";
  if (waylandDisplay && *waylandDisplay) return "wayland";
  return "offscreen";
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
  const std::string driver = chooseVideoDriver(
      std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  // SDL reads this hint as the video subsystem starts, so it must be set before SDL_InitSubSystem.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
  // Touches arrive as touches; the mouse copies SDL would make of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the '") + driver + "' video driver does not start: " + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL applies these attributes when the window and context are created; set later, they would
  // not affect them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Frames are drawn into pictures of the renderer's own, each with its depth, and only their
  // colour is copied to the window: a depth buffer of the window's would be memory never read.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!impl->window) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // A refused interval is only logged and the window still opens; a refused 0 passes silently,
  // since no waiting was asked for.
  if (SDL_GL_SetSwapInterval(settings.swapInterval) != 0 && settings.swapInterval != 0) {
    Log::info("the display does not wait for refreshes ({}); frames are paced by the game",
              SDL_GetError());
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow(std::move(impl)));
  window->driver_ = driver;
  window->fullscreen_ = settings.fullscreen;
  window->updateScreenSize();
  return window;
}

int SdlWindow::drawableWidth() const {
  int width = 0;
  SDL_GL_GetDrawableSize(impl_->window, &width, nullptr);
  return width;
}

int SdlWindow::drawableHeight() const {
  int height = 0;
  SDL_GL_GetDrawableSize(impl_->window, nullptr, &height);
  return height;
}

void SdlWindow::updateScreenSize() {
  const int width = drawableWidth();
  const int height = drawableHeight();
  // With no drawable area, Screen keeps its last size.
  if (width <= 0 || height <= 0) return;
  // One resize can arrive as both SIZE_CHANGED and RESIZED; the second finds the size unchanged
  // and logs nothing.
  if (width != Screen::width() || height != Screen::height()) {
    Log::info("the window draws {}x{} pixels{}", width, height, fullscreen_ ? ", full screen" : "");
  }
  Screen::setSize(width, height);
}

void SdlWindow::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning("full screen cannot be switched {}: {}", fullscreen ? "on" : "off",
                 SDL_GetError());
    // fullscreen_ keeps its old value, so the next F11 tries the same switch again.
    return;
  }
  fullscreen_ = fullscreen;
  updateScreenSize();
}

bool SdlWindow::pollEvents(InputSystem& input) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop goes on, so events queued behind the quit still reach the input.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
          updateScreenSize();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          open = false;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        const glm::vec2 at = impl_->toPixels(float(event.button.x), float(event.button.y));
        input.push(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(at)
                                                     : InputEvent::pointerUp(at));
        break;
      }
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        input.push(
            InputEvent::pointerMove(impl_->toPixels(float(event.motion.x), float(event.motion.y))));
        break;
      case SDL_MOUSEWHEEL: {
        float x = float(event.wheel.x);
        float y = float(event.wheel.y);
        // A flipped wheel reports both axes with reversed sign; negating them gives the usual
        // direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
          x = -x;
          y = -y;
        }
        input.push(InputEvent::wheelTurn({x, y}));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only a touch down may claim a pointer; a motion or lift of a finger that has none yields
        // -1 and is dropped.
        const int pointer =
            impl_->fingers.pointerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (pointer < 0) break;
        // SDL gives touches as fractions of the window, so they scale straight to drawable pixels
        // without toPixels: (0.25, 0.25) on 1280x720 becomes (320, 540).
        const float width = float(drawableWidth());
        const float height = float(drawableHeight());
        const glm::vec2 at(event.tfinger.x * width, height - event.tfinger.y * height);
        if (event.type == SDL_FINGERDOWN) {
          input.push(InputEvent::pointerDown(at, pointer));
        } else if (event.type == SDL_FINGERMOTION) {
          input.push(InputEvent::pointerMove(at, pointer));
        } else {
          input.push(InputEvent::pointerUp(at, pointer));
          // Released once the lift is pushed under its number, so the next finger down can take
          // it.
          impl_->fingers.release(pointer);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Without this, holding F11 would keep switching full screen back and forth.
        if (event.key.repeat) break;
        const Key key = keyFor(event.key.keysym.sym);
        if (key == Key::F11 && event.type == SDL_KEYDOWN) setFullscreen(!fullscreen_);
        if (key == Key::Unknown) break;
        input.push(event.type == SDL_KEYDOWN ? InputEvent::keyDown(key) : InputEvent::keyUp(key));
        break;
      }
      default:
        break;
    }
  }
  return open;
}

void SdlWindow::swapBuffers() {
  SDL_GL_SwapWindow(impl_->window);
}

void SdlWindow::applyPointerState(const InputSystem& input) {
  SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
  // The grab confines the mouse to the window but does not hide the cursor, so the two are set
  // separately.
  SDL_SetWindowGrab(impl_->window, input.pointerLocked() ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine
