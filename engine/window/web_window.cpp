#include "window/web_window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/screen.h"
#include "input/input_system.h"
#include "window/dom_keys.h"
#include "window/pointer_slots.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas's size on the page in CSS pixels.
glm::vec2 cssSize() {
  double width = 0.0;
  double height = 0.0;
  emscripten_get_element_css_size(kCanvas, &width, &height);
  return {float(std::max(width, 1.0)), float(std::max(height, 1.0))};
}

void requestPageFullscreen(bool on) {
  // The whole page, so the canvas keeps filling it and the size follows as for a resize.
  EM_ASM(
      {
        const page = document.documentElement;
        const request = $0 ? (page.requestFullscreen && page.requestFullscreen())
                           : (document.fullscreenElement && document.exitFullscreen());
        if (request && request.catch) {
          request.catch(function(e) { console.log("full screen refused: " + e); });
        }
      },
      on);
}

}  // namespace

struct WebWindow::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  int width = 0;
  int height = 0;
  PointerSlots fingers;
  std::vector<InputEvent> pending;
  bool cursorVisible = true;

  ~Impl() {
    emscripten_html5_remove_all_event_listeners();
    if (context) emscripten_webgl_destroy_context(context);
  }

  // Canvas coordinates (CSS pixels from the top left) to drawable pixels from the bottom left.
  glm::vec2 toPixels(double x, double y) const {
    const glm::vec2 css = cssSize();
    return {float(x) * float(width) / css.x, float(height) - float(y) * float(height) / css.y};
  }

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    const glm::vec2 at = self->toPixels(double(event->targetX), double(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      self->pending.push_back(InputEvent::pointerMove(at));
      return EM_FALSE;
    }
    if (event->button != 0) return EM_FALSE;
    self->pending.push_back(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::pointerDown(at)
                                                               : InputEvent::pointerUp(at));
    return EM_TRUE;
  }

  static EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    // A line or page step is one wheel step; pixel deltas come about 100 to a notch.
    const double perStep = event->deltaMode == DOM_DELTA_PIXEL ? 100.0 : 1.0;
    // The page's +y is towards the user, the engine's away.
    self->pending.push_back(
        InputEvent::wheelTurn({float(-event->deltaX / perStep), float(-event->deltaY / perStep)}));
    return EM_TRUE;
  }

  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (!touch.isChanged) continue;
      const int pointer =
          self->fingers.pointerFor(touch.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
      if (pointer < 0) continue;
      const glm::vec2 at = self->toPixels(double(touch.targetX), double(touch.targetY));
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        self->pending.push_back(InputEvent::pointerDown(at, pointer));
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        self->pending.push_back(InputEvent::pointerMove(at, pointer));
      } else {
        self->pending.push_back(InputEvent::pointerUp(at, pointer));
        self->fingers.release(pointer);
      }
    }
    // Handled here: the browser makes no mouse events of them, scrolls and zooms nothing.
    return EM_TRUE;
  }

  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    if (event->repeat) return EM_TRUE;
    const Key key = keyForDomCode(event->code);
    if (key == Key::Unknown) return EM_FALSE;
    // In the key's own handler, where the browser grants full screen.
    if (key == Key::F11 && type == EMSCRIPTEN_EVENT_KEYDOWN) {
      requestPageFullscreen(!emscriptenFullscreen());
    }
    self->pending.push_back(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::keyDown(key)
                                                             : InputEvent::keyUp(key));
    // The browser keeps its own function keys (reload, developer tools).
    return key < Key::F1 || key == Key::F11;
  }

  static bool emscriptenFullscreen() {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isFullscreen;
  }
};

WebWindow::WebWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebWindow::~WebWindow() = default;

std::unique_ptr<WebWindow> WebWindow::open(const WindowSettings& settings, std::string& error) {
  auto impl = std::make_unique<Impl>();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  // Kept after each frame only when the page asks (its tests' pictures of the page need it;
  // players do not, and it costs a copy a frame).
  attributes.preserveDrawingBuffer = EM_ASM_INT({ return Module.keepDrawing ? 1 : 0; });
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (impl->context <= 0) {
    error = "the page has no canvas with WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(impl->context);

  Impl* self = impl.get();
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, Impl::onMouse);
  // Up and move on the whole page, so a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, Impl::onMouse);
  emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, Impl::onMouse);
  emscripten_set_wheel_callback(kCanvas, self, EM_TRUE, Impl::onWheel);
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, Impl::onTouch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, Impl::onTouch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, Impl::onTouch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, Impl::onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Impl::onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Impl::onKey);

  std::unique_ptr<WebWindow> window(new WebWindow(std::move(impl)));
  if (settings.fullscreen) window->setFullscreen(true);
  window->updateScreenSize();
  return window;
}

bool WebWindow::fullscreen() const {
  return Impl::emscriptenFullscreen();
}

void WebWindow::setFullscreen(bool fullscreen) {
  requestPageFullscreen(fullscreen);
}

int WebWindow::drawableWidth() const {
  return impl_->width;
}

int WebWindow::drawableHeight() const {
  return impl_->height;
}

void WebWindow::updateScreenSize() {
  // A resize, a turn of the phone and full screen all show as a new size on the page.
  const glm::vec2 css = cssSize();
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, int(std::lround(css.x * ratio)));
  const int height = std::max(1, int(std::lround(css.y * ratio)));
  if (width == impl_->width && height == impl_->height) return;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  impl_->width = width;
  impl_->height = height;
  Log::info("the canvas draws {}x{} pixels{}", width, height, fullscreen() ? ", full screen" : "");
  Screen::setSize(width, height);
}

void WebWindow::swapBuffers() {
  EM_ASM({
    if (Module.onFrameDrawn) Module.onFrameDrawn();
  });
}

bool WebWindow::pollEvents(InputSystem& input) {
  // The size first, so the events' positions and the frame agree on it.
  updateScreenSize();
  for (const InputEvent& event : impl_->pending) input.push(event);
  impl_->pending.clear();
  return true;
}

void WebWindow::relayToPage(const InputEvent& event, InputSystem& input) {
  // Drawable pixels from the bottom left to the canvas's CSS pixels from the top left.
  const glm::vec2 css = cssSize();
  const double x = double(event.position.x) * css.x / std::max(impl_->width, 1);
  const double y = double(impl_->height - event.position.y) * css.y / std::max(impl_->height, 1);
  switch (event.type) {
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerMove:
    case InputEvent::Type::PointerUp: {
      // Every pointer is a finger: a touch list holds several at once, as a phone's does.
      const int phase = event.type == InputEvent::Type::PointerDown   ? 0
                        : event.type == InputEvent::Type::PointerMove ? 1
                                                                      : 2;
      EM_ASM(
          {
            const canvas = document.querySelector("#canvas");
            const fingers = Module.relayedFingers || (Module.relayedFingers = new Map());
            if ($0 != 0 && !fingers.has($1)) return;  // a finger cannot move unless down
            const box = canvas.getBoundingClientRect();
            const touch = new Touch({
              identifier : $1 + 1,
              target : canvas,
              clientX : box.left + $2,
              clientY : box.top + $3
            });
            if ($0 == 2) {
              fingers.delete($1);
            } else {
              fingers.set($1, touch);
            }
            Module.relayedTouches = (Module.relayedTouches || 0) + 1;
            const down = Array.from(fingers.values());
            // (In parentheses: a comma outside them would split the macro's arguments.)
            const type = ([ "touchstart", "touchmove", "touchend" ])[$0];
            canvas.dispatchEvent(new TouchEvent(type, {
              bubbles : true,
              cancelable : true,
              touches : down,
              targetTouches : down,
              changedTouches : [touch]
            }));
          },
          phase, event.pointer, x, y);
      break;
    }
    case InputEvent::Type::Wheel:
      EM_ASM(
          {
            document.querySelector("#canvas").dispatchEvent(new WheelEvent(
                "wheel",
                {bubbles : true, cancelable : true, deltaX : $0, deltaY : $1, deltaMode : 0}));
          },
          -event.wheel.x * 100.0, -event.wheel.y * 100.0);
      break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const std::string code = domCodeFor(event.key);
      if (code.empty()) break;
      EM_ASM(
          {
            const code = UTF8ToString($1);
            window.dispatchEvent(
                new KeyboardEvent($0 ? "keydown" : "keyup",
                                  {bubbles : true, cancelable : true, code : code, key : code}));
          },
          event.type == InputEvent::Type::KeyDown, code.c_str());
      break;
    }
  }
  // The page's handlers ran inside dispatchEvent; what they gathered goes in now.
  for (const InputEvent& received : impl_->pending) input.push(received);
  impl_->pending.clear();
}

void WebWindow::applyPointerState(const InputSystem& input) {
  if (input.cursorVisible() == impl_->cursorVisible) return;
  impl_->cursorVisible = input.cursorVisible();
  EM_ASM({ document.querySelector("#canvas").style.cursor = $0 ? "default" : "none"; },
         impl_->cursorVisible);
}

}  // namespace engine
