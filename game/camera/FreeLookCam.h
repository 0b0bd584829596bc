#pragma once

#include "camera/FreeLookRig.h"

namespace game {

// Class representing the two-axis look-around rig: a sideways drag ("Mouse X") turns the
// rig about the vertical axis, an up-and-down drag ("Mouse Y") tilts its pivot, within the
// tilt limits. With auto-return the tilt follows the vertical drag directly and springs back
// when the finger stops. It stands still while the game is stopped (time scale 0).
class FreeLookCam final : public FreeLookRig {
  ENGINE_COMPONENT(FreeLookCam)

 protected:
  void update() override;
};

}  // namespace game
