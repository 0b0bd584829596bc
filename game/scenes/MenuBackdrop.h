#pragma once

#include "core/engine.h"

namespace game {

// Class building the menus' live backdrop: a hunting ground of the game in evening light,
// seen from a little above the hunter's start by a camera that slowly looks round, under
// every menu panel.
class MenuBackdrop {
 public:
  MenuBackdrop() = delete;

  // The ground shown.
  static constexpr int kLayout = 0;

  static engine::GameObject* build(engine::Engine& engine);
};

}  // namespace game
