#pragma once

namespace game {

class Gun;

// Class holding the rifle's state machine, advanced once per frame: ready, cooldown after a
// shot, the bolt cycle that chambers the next cartridge and ejects the case, and the reload
// with its refill from the reserve, each with its clip, its sounds and its nudge of the view.
class GunCycle {
 public:
  GunCycle() = delete;

  // Advances the rifle's state by one frame; needs the rifle's clip player.
  static void advance(Gun& gun);
};

}  // namespace game
