#pragma once

#include "core/transform.h"
#include "input/key.h"

namespace engine {

// One raw input event as a device reports it: a pointer going down, moving or up, a wheel
// turn, or a key. Positions are pixels with the origin at the bottom left of the screen;
// the window backend flips its top-left coordinates before pushing. `pointer` tells touches
// apart: 0 is the mouse or the first finger.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp };

  Type type = Type::PointerMove;
  int pointer = 0;
  vec2 position{0.0f};
  // Wheel steps; +y is away from the user.
  vec2 wheel{0.0f};
  Key key = Key::Unknown;

  static InputEvent pointerDown(vec2 position, int pointer = 0) {
    return {Type::PointerDown, pointer, position, vec2(0.0f), Key::Unknown};
  }
  static InputEvent pointerMove(vec2 position, int pointer = 0) {
    return {Type::PointerMove, pointer, position, vec2(0.0f), Key::Unknown};
  }
  static InputEvent pointerUp(vec2 position, int pointer = 0) {
    return {Type::PointerUp, pointer, position, vec2(0.0f), Key::Unknown};
  }
  static InputEvent wheelTurn(vec2 steps) {
    return {Type::Wheel, 0, vec2(0.0f), steps, Key::Unknown};
  }
  static InputEvent keyDown(Key key) { return {Type::KeyDown, 0, vec2(0.0f), vec2(0.0f), key}; }
  static InputEvent keyUp(Key key) { return {Type::KeyUp, 0, vec2(0.0f), vec2(0.0f), key}; }

  bool isPointer() const {
    return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp;
  }
};

}  // namespace engine
