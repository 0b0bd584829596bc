#pragma once

#include <string_view>

namespace engine {

// The keyboard keys the desktop build's shortcuts use. Phones have none; the window backend
// maps what it receives onto these and drops the rest.
enum class Key {
  Unknown,
  Escape,
  Space,
  Enter,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  LeftControl,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// The key's lower-case name ("space", "escape", "a", "1", "f5"); "unknown" for Unknown.
std::string_view keyName(Key key);
// The key with this name (case-insensitive), or Key::Unknown.
Key keyFromName(std::string_view name);

}  // namespace engine
