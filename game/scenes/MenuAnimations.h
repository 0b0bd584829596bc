#pragma once

#include "anim/animator_controller.h"

namespace game {

// Class holding the animator controllers of the level buttons: the padlock that springs
// open on a newly opened level, and the glow of the last-played level's ring.
class MenuAnimations {
 public:
  MenuAnimations() = delete;

  // The padlock grows, shakes and shrinks away over 2.5 s, then stays gone.
  static engine::AnimatorControllerPtr lockOpening();
  // The ring of the level last played swells and settles every 1.6 s.
  static engine::AnimatorControllerPtr highlight();
};

}  // namespace game
