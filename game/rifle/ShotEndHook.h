#pragma once

namespace game {

// Class tying the end of every bullet object to the rifle: when a bullet object is destroyed,
// the rifle's camera reset runs (`CamReset` of `Gun.instance`, when there is a rifle) and the
// follow flag drops. Install it once at start-up; installing again changes nothing.
class ShotEndHook {
 public:
  ShotEndHook() = delete;

  // Registers the bullet-end reaction with the bullet kit, once per process state.
  static void install();
  static bool installed();
};

}  // namespace game
