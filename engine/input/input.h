#pragma once

#include <string_view>

#include "input/input_system.h"

namespace engine {

// What game code reads of the input, speaking for the running Engine's input system.
// Pointer positions are pixels from the bottom left. "Mouse X" and "Mouse Y" are drag axes
// fed by drag areas (see DragArea for their unit); they hold this frame's delta only.
class Input {
 public:
  // This frame's value of a virtual axis; 0 for a name nothing feeds.
  static float getAxis(std::string_view name);

  // Primary pointer (mouse button or first finger).
  static vec2 pointerPosition(int pointer = 0);
  static bool pointerHeld(int pointer = 0);
  static bool pointerPressedThisFrame(int pointer = 0);
  static bool pointerReleasedThisFrame(int pointer = 0);
  // Wheel steps turned this frame.
  static vec2 wheelDelta();

  // Keys: held, went down this frame, went up this frame.
  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);
  // By name ("space", "escape", "p"); an unknown name reads false.
  static bool getKeyDown(std::string_view name);

  // Pointer lock and cursor visibility, applied by the window backend.
  static bool pointerLocked();
  static void setPointerLocked(bool locked);
  static bool cursorVisible();
  static void setCursorVisible(bool visible);

  // The running engine's input system.
  static InputSystem& system();
};

}  // namespace engine
