#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/system.h"
#include "input/input_event.h"
#include "input/scripted_input.h"

namespace engine {

class Engine;

// The input module of one engine. Devices (the window backend, the scripted source) push
// raw events into one queue; at frame step 1 it takes them in order, updates the pointer
// and key states and keeps the frame's events for the interface system, which is added
// after it and routes them to widgets in the same step. Per-frame values (pressed and
// released this frame, keys down this frame, wheel, virtual axes) start from zero each frame.
class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}

  // The input system of this engine, added on first use. Add it at start-up: adding a
  // system from inside another system's frame hook is not safe while the engine walks them.
  static InputSystem& of(Engine& engine);

  // Queues an event for the next frame's step 1 (what the window backend calls). Push
  // between frames (the main loop polls the window before runFrame); an event pushed during
  // a frame waits for the next one.
  void push(const InputEvent& event);
  // The timed event script; due events join the queue at the start of each frame.
  ScriptedInput& script() { return script_; }
  // Adds events `delay` seconds of real time from now (convenience over script()).
  void pushAfter(double delay, const InputEvent& event);
  // Sends the script's due events out through a device instead (a page hands them to the
  // browser as its own touches, keys and wheel turns), which pushes what it receives back
  // before the frame goes on; none, the default, queues them directly.
  using ScriptRelay = std::function<void(const InputEvent&)>;
  void setScriptRelay(ScriptRelay relay) { relay_ = std::move(relay); }

  // The events taken this frame, in arrival order.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  // Pointer state of one pointer (0 = mouse or first finger); positions in pixels.
  vec2 pointerPosition(int pointer = 0) const;
  bool pointerHeld(int pointer = 0) const;
  bool pointerPressedThisFrame(int pointer = 0) const;
  bool pointerReleasedThisFrame(int pointer = 0) const;
  // Wheel steps turned this frame.
  vec2 wheelDelta() const { return wheel_; }

  // Key state: held, went down this frame, went up this frame.
  bool key(Key key) const;
  bool keyDown(Key key) const;
  bool keyUp(Key key) const;

  // Virtual axes ("Mouse X", "Mouse Y"): the sum of this frame's contributions, 0 when none.
  float axis(std::string_view name) const;
  // Adds to a virtual axis for this frame only (drag areas feed "Mouse X" and "Mouse Y").
  void addToAxis(std::string_view name, float amount);

  // Pointer lock and cursor visibility, kept for the window backend to apply.
  bool pointerLocked() const { return pointerLocked_; }
  void setPointerLocked(bool locked) { pointerLocked_ = locked; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // How many pointers the state tracks (touches with higher ids are ignored).
  static constexpr int kMaxPointers = 10;

  void processInput() override;

 private:
  struct PointerState {
    vec2 position{0.0f};
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

  void beginFrame();
  void apply(const InputEvent& event);
  const PointerState* pointerState(int pointer) const;

  Engine& engine_;
  ScriptedInput script_;
  ScriptRelay relay_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> frameEvents_;
  std::array<PointerState, kMaxPointers> pointers_{};
  std::array<bool, kKeyCount> keysHeld_{};
  std::array<bool, kKeyCount> keysDown_{};
  std::array<bool, kKeyCount> keysUp_{};
  vec2 wheel_{0.0f};
  std::unordered_map<std::string, float> axes_;
  bool pointerLocked_ = false;
  bool cursorVisible_ = true;
};

}  // namespace engine
