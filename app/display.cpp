#include "app/display.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/engine.h"
#include "core/log.h"
#include "input/input_system.h"
#include "render/gl/gl_render_backend.h"
#include "render/gl/offscreen_gl_context.h"
#include "render/render_system.h"
#include "window/window.h"

namespace app {

namespace {

#ifdef __GLIBC__
// Blocks from this size on are mapped on their own and handed back to the system when freed.
constexpr int kOwnMappingBytes = 256 * 1024;
#endif

// A drawing run makes and frees whole frames, textures and the driver's buffers. Left to the
// allocator's moving threshold, every such block after the first freed one is carved from the
// heap and its pages stay with the process between smaller blocks when it is freed.
void handLargeBlocksBack() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

// A run that keeps pictures draws a frame now and then, and the driver frees most of what it
// took to draw it once the frame is read: the free pages between the blocks still held go
// back to the system, so the next frame's drawing starts from what is in use.
void handFreedPagesBack() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

Display::~Display() {
  if (relayed_) relayed_->setScriptRelay({});
  finishPictures();
  // The GL objects die with the backend, so it goes while the context is still current.
  if (auto* render = engine_.system<engine::RenderSystem>()) render->setBackend(nullptr);
}

std::unique_ptr<Display> Display::open(engine::Engine& engine, Kind kind, std::string& error,
                                       const engine::WindowSettings& window) {
  handLargeBlocksBack();
  std::unique_ptr<Display> display(new Display(engine));
  display->kind_ = kind;
  std::function<void()> present;
  if (kind == Kind::Window) {
    display->window_ = engine::Window::open(window, error);
    if (!display->window_) return nullptr;
    engine::Window* opened = display->window_.get();
    present = [opened] { opened->swapBuffers(); };
  } else {
    display->offscreen_ = engine::OffscreenGlContext::create(error);
    if (!display->offscreen_) return nullptr;
  }
  auto backend = engine::GlRenderBackend::create(kind == Kind::Window
                                                     ? engine::GlRenderBackend::Target::Window
                                                     : engine::GlRenderBackend::Target::Offscreen,
                                                 std::move(present), error);
  if (!backend) return nullptr;
  display->backend_ = backend.get();
  engine::RenderSystem::of(engine).setBackend(std::move(backend));
  return display;
}

bool Display::pollEvents(engine::InputSystem& input) {
  if (!window_) return true;
  // The answer is held back so that the pointer state is applied even on the poll that reports
  // closing.
  const bool open = window_->pollEvents(input);
  window_->applyPointerState(input);
  return open;
}

void Display::relayScriptThroughWindow(engine::InputSystem& input) {
#ifdef __EMSCRIPTEN__
  if (!window_) return;
  engine::Window* window = window_.get();
  input.setScriptRelay(
      [window, &input](const engine::InputEvent& event) { window->relayToPage(event, input); });
  relayed_ = &input;
#else
  (void)input;
#endif
}

bool Display::captureFrame(const std::string& path, std::string& error) const {
  if (!pictures_) pictures_ = std::make_unique<engine::PictureWriter>();
  engine::PictureWriter* writer = pictures_.get();
  // The picture before this one is written first: this frame's pixels then go to the writer
  // as they are read, and a run holds one frame's pixels at a time.
  writer->waitForRoom();
  // Read once the GPU has drawn it, before the next frame drawn.
  const bool drawn = backend_->readPixelsLater(
      [writer, path](std::vector<std::uint8_t> pixels, int width, int height) {
        writer->write(path, std::move(pixels), width, height);
        handFreedPagesBack();
      });
  if (!drawn) error = "no frame has been drawn yet";
  return drawn;
}

int Display::finishPictures() const {
  if (!pictures_) return 0;
  // Pixels still waiting in the backend go to the writer first, then the writer finishes, and only
  // then is its list of failures complete.
  backend_->deliverPixels();
  pictures_->finish();
  const std::vector<std::string> failures = pictures_->takeFailures();
  for (const std::string& failure : failures) {
    engine::Log::warning("screenshot not saved: {}", failure);
  }
  return int(failures.size());
}

const engine::GlFrameStats& Display::lastFrame() const {
  return backend_->lastFrame();
}

std::string Display::describe() const {
  const std::string where =
      window_ ? "a window (" + window_->videoDriver() + " video driver)" : "off screen";
  return "drawing " + where + " with " + backend_->rendererName();
}

}  // namespace app
