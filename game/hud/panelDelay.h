#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/image.h"

namespace game {

// Class representing a panel that shows itself for a while: its job is to fill a bar from
// empty to full over `TimeDelay` seconds of scaled time, so it stops while the game is paused or
// slowed, and to hide its own object when the bar is full. Every showing starts the bar again.
class panelDelay : public engine::Behaviour {
  ENGINE_COMPONENT(panelDelay)

  // The bar, filled from 0 to 1.
  engine::Ref<engine::Image> Bar;
  // Seconds to fill the bar; 0 or less fills it in the first frame.
  float TimeDelay = 1.0f;
  // The bar has been completed.
  bool check = false;

 protected:
  void onEnable() override;
  void update() override;
};

}  // namespace game
