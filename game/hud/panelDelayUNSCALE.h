#pragma once

#include "hud/DelayBar.h"

namespace game {

// Class representing a panel that shows itself for `TimeDelay` seconds of real time: its bar
// runs at the same speed whatever the time scale.
class panelDelayUNSCALE : public DelayBar {
  ENGINE_COMPONENT(panelDelayUNSCALE)

 protected:
  float frameSeconds() const override;
};

}  // namespace game
