#pragma once

#include "core/transform.h"

namespace game {

// The colours the menu scenes share, so that the start scene, the menu and its panels
// read as one game.
struct MenuStyle {
  static constexpr engine::vec4 kBackdrop{0.06f, 0.10f, 0.08f, 1.0f};
  // Dialogs and cards are opaque: nothing under them reads through their text.
  static constexpr engine::vec4 kPanel{0.05f, 0.07f, 0.06f, 1.0f};
  static constexpr engine::vec4 kCard{0.12f, 0.16f, 0.13f, 1.0f};
  static constexpr engine::vec4 kShade{0.0f, 0.0f, 0.0f, 0.75f};
  // Over the live backdrop behind the menus: dims the hunting ground under the menu's words.
  static constexpr engine::vec4 kVeil{0.02f, 0.04f, 0.03f, 0.45f};
  static constexpr engine::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
  static constexpr engine::vec4 kPale{0.85f, 0.9f, 0.86f, 1.0f};
  static constexpr engine::vec4 kGreen{0.16f, 0.42f, 0.2f, 1.0f};
  static constexpr engine::vec4 kRed{0.55f, 0.16f, 0.12f, 1.0f};
  static constexpr engine::vec4 kGrey{0.28f, 0.3f, 0.3f, 1.0f};
  static constexpr engine::vec4 kBlue{0.14f, 0.3f, 0.48f, 1.0f};
};

}  // namespace game
