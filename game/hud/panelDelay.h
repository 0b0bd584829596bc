#pragma once

#include "hud/DelayBar.h"

namespace game {

// Class representing a panel that shows itself for `TimeDelay` seconds of scaled time: its
// bar stops while the game is paused or slowed.
class panelDelay : public DelayBar {
  ENGINE_COMPONENT(panelDelay)

 protected:
  float frameSeconds() const override;
};

}  // namespace game
