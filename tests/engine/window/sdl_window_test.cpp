/*
 * Pushes made-up SDL events into a real window on the off-screen driver and checks what reaches
 * the input system, then draws one frame into that window. The window is opened once and shared,
 * while the engine, its input and the process-wide state are new for each test. An event travels
 * from SDL's queue through pollEvents into the input queue, and the next engine frame makes it
 * visible to the checks. The choice of video driver is tested apart from this, as it needs no
 * window.
 */
#include <SDL.h>

#include <cstdlib>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/screen.h"
#include "core/statics.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "render/gl/gl_render_backend.h"
#include "render/render_system.h"
#include "support/graphics.h"
#include "window/sdl_window.h"

namespace engine {
namespace {

// The arguments are tried in the order preset, X display, Wayland display, and the first that is
// set and not empty decides.
TEST(VideoDriverChoice, PicksTheDriverForTheEnvironment) {
  const struct {
    const char* preset;
    const char* x11;
    const char* wayland;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "offscreen"},    // no display at all
      {"", "", "", "offscreen"},                   // set but empty counts as unset
      {nullptr, ":0", nullptr, "x11"},             // an X display
      {nullptr, ":0", "wayland-0", "x11"},         // X under Wayland: never Wayland first
      {nullptr, nullptr, "wayland-0", "wayland"},  // Wayland alone
      {"dummy", ":0", "wayland-0", "dummy"},       // the player's own choice wins
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SdlWindow::chooseVideoDriver(c.preset, c.x11, c.wayland), c.expected)
        << (c.preset ? c.preset : "-") << " " << (c.x11 ? c.x11 : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

// One window on SDL's off-screen driver for the whole test process. It stays open to the end:
// closing SDL's video unloads the drivers before the leak checker can name what they keep.
SdlWindow* sharedWindow(std::string& error) {
  // Kept for the whole process because opening is tried only once: after a failure each later
  // caller gets the same null window and needs the same reason.
  static std::string reason;
  static SdlWindow* window = [] {
    // Must come before the window opens, since SDL reads the variable when its video starts. The
    // last argument replaces a value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    // Ownership is given up on purpose, so no destructor closes the window at exit.
    return SdlWindow::open(settings, reason).release();
  }();
  error = reason;
  return window;
}

// An engine whose input comes from the shared window.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticReset::resetAll();
    Log::setStderr(false);
    std::string error;
    window = sharedWindow(error);
    if (!window) SCOPEHUNT_SKIP_WITHOUT_GRAPHICS("no off-screen window: " + error);
    input = &InputSystem::of(engine);
    // The fresh process state forgot the window's size; a resize tells it again.
    SDL_Event resized{};
    // The event carries no size, so the window has to supply its own. No frame has to run for it:
    // polling alone updates the screen size.
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    window->pollEvents(*input);
  }
  void TearDown() override {
    // The present callback of the drawing test refers to locals of the test body, which are gone
    // by now, so no frame may run with that backend any more. The other tests may have no render
    // system, hence the check.
    if (auto* render = engine.system<RenderSystem>()) render->setBackend(nullptr);
    Log::setStderr(true);
    StaticReset::resetAll();
  }

  // Pushes an SDL event, lets the window translate it and runs the frame that takes it.
  const std::vector<InputEvent>& deliver(SDL_Event event) {
    SDL_PushEvent(&event);
    open = window->pollEvents(*input);
    engine.runFrame();
    return input->frameEvents();
  }

  // SDL counts mouse positions in window pixels from the top left.
  static SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }

  // Finger positions are fractions of the window from the top left, not pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }

  // Only the key code is filled in, not the scan code, so the window has to go by the code.
  static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
  }

  Engine engine;
  SdlWindow* window = nullptr;
  InputSystem* input = nullptr;
  // What the last pollEvents answered; false once a quit event has come through.
  bool open = true;
};

TEST_F(WindowTest, ScreenTakesTheDrawableSize) {
  EXPECT_EQ(window->videoDriver(), "offscreen");
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(Screen::height(), window->drawableHeight());
  EXPECT_EQ(Screen::width(), 320);
  EXPECT_EQ(Screen::height(), 200);
}

TEST_F(WindowTest, MouseButtonBecomesAPointerFromTheBottomLeft) {
  const auto& down = deliver(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 50));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(down[0].pointer, 0);
  EXPECT_FLOAT_EQ(down[0].position.x, 40.0f);
  // 50 pixels down from the top of a 200 pixel window is 200 - 50 = 150 up from the bottom.
  EXPECT_FLOAT_EQ(down[0].position.y, 150.0f);
  EXPECT_TRUE(input->pointerHeld(0));
  const auto& up = deliver(mouseButton(SDL_MOUSEBUTTONUP, 40, 50));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, InputEvent::Type::PointerUp);
  EXPECT_FALSE(input->pointerHeld(0));
}

TEST_F(WindowTest, RightButtonIsNotAPress) {
  SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_TRUE(deliver(right).empty());
}

TEST_F(WindowTest, FingersTakeTheLowestFreePointers) {
  const auto& first = deliver(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].pointer, 0);
  // Half of 320 is 160 across, and (1 - 0.25) * 200 = 150 up.
  EXPECT_FLOAT_EQ(first[0].position.x, 160.0f);
  EXPECT_FLOAT_EQ(first[0].position.y, 150.0f);
  const auto& second = deliver(finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].pointer, 1);
  // Lifting finger 77 frees pointer 0 while finger 78 keeps pointer 1, so the new finger 79 gets 0
  // and the later move of 78 still reports 1.
  deliver(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  const auto& third = deliver(finger(SDL_FINGERDOWN, 79, 0.2f, 0.2f));
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].pointer, 0);
  const auto& moved = deliver(finger(SDL_FINGERMOTION, 78, 0.3f, 0.5f));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(moved[0].pointer, 1);
  // The window outlives this test, so no finger is left down for the next one.
  deliver(finger(SDL_FINGERUP, 78, 0.3f, 0.5f));
  deliver(finger(SDL_FINGERUP, 79, 0.2f, 0.2f));
  EXPECT_FALSE(input->pointerHeld(0));
  EXPECT_FALSE(input->pointerHeld(1));
}

TEST_F(WindowTest, KeysArriveOnceWithoutRepeats) {
  EXPECT_EQ(deliver(key(SDL_KEYDOWN, SDLK_a)).size(), 1u);
  EXPECT_TRUE(input->keyDown(Key::A));
  // The repeat brings no event, yet the key still counts as held until its release.
  EXPECT_TRUE(deliver(key(SDL_KEYDOWN, SDLK_a, true)).empty());
  EXPECT_TRUE(input->key(Key::A));
  deliver(key(SDL_KEYUP, SDLK_a));
  EXPECT_FALSE(input->key(Key::A));
  deliver(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(input->keyDown(Key::Escape));
  // Keys the game has no name for are dropped.
  EXPECT_TRUE(deliver(key(SDL_KEYDOWN, SDLK_PRINTSCREEN)).empty());
}

TEST_F(WindowTest, WheelTurnsKeepTheirDirection) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  deliver(wheel);
  EXPECT_FLOAT_EQ(input->wheelDelta().y, 2.0f);
  // The y of 2 stays in the event and only the direction changes, so the sign must turn. Getting
  // -2 and not 0 also shows that the delta belongs to one frame and does not add up.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  deliver(wheel);
  EXPECT_FLOAT_EQ(input->wheelDelta().y, -2.0f);
}

TEST_F(WindowTest, QuitClosesTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  deliver(quit);
  EXPECT_FALSE(open);
}

TEST_F(WindowTest, TheBackendDrawsIntoTheWindow) {
  std::string error;
  int presented = 0;
  // The window's own pixel, read as the frame is shown (the window has no depth buffer: the
  // frame comes to it as a copy of the backend's picture).
  GLubyte shown[4] = {0, 0, 0, 0};
  auto backend = GlRenderBackend::create(
      GlRenderBackend::Target::Window,
      [&] {
        ++presented;
        // Framebuffer 0 is the window's own. It must be read before the swap, after which the back
        // buffer's content is undefined.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
        window->swapBuffers();
      },
      error);
  ASSERT_NE(backend, nullptr) << error;
  // Kept because the next line hands ownership to the render system; it stays valid while that
  // holds the backend.
  GlRenderBackend* gl = backend.get();
  RenderSystem::of(engine).setBackend(std::move(backend));
  auto* camera = engine.createObject("Camera")->addComponent<Camera>();
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kRed);
  engine.runFrame();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(gl->frameWidth(), 320);
  // These are the backend's own pixels, while "shown" came from the window; checking red and green
  // in both proves that the copy arrived.
  const std::vector<std::uint8_t> pixels = gl->readPixels();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(shown[0], 255);
  EXPECT_EQ(shown[1], 0);
}

}  // namespace
}  // namespace engine
