#pragma once

#include "core/engine.h"

namespace game {

// Class building the start scene (build index 0): the splash picture, the privacy consent
// request with its accept, decline and privacy-policy buttons, the thank-you panel with
// the continue button, the start-scene controller that drives them, the automatic
// graphics choice, and the advertising manager that then stays for the whole run.
class StartScene {
 public:
  StartScene() = delete;

  static void build(engine::Engine& engine);
};

}  // namespace game
