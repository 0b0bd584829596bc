#pragma once

#include "core/engine.h"

namespace game {

// Class building the flash a bullet leaves where it strikes an animal: a short burst of dark
// red drops that stays where the bullet struck (it does not ride along on the falling
// animal) and is gone a moment later.
class HitFlash {
 public:
  HitFlash() = delete;

  // Gives every body zone of the animal template `root` the flash as its impact effect.
  static void attachTo(engine::Engine& engine, engine::GameObject& root);
};

}  // namespace game
