#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/image.h"

namespace game {

// Class representing a panel that shows itself for a while: its job is to fill a bar from
// empty to full over `TimeDelay` seconds and then hide its own object. Every showing starts
// the bar again. The two panels built on it differ only in the clock the bar runs on.
class DelayBar : public engine::Behaviour {
 public:
  // The bar, filled from 0 to 1.
  engine::Ref<engine::Image> Bar;
  // Seconds to fill the bar; 0 or less fills it in the first frame.
  float TimeDelay = 1.0f;
  // The bar has been completed.
  bool check = false;

 protected:
  void onEnable() override;
  void update() override;
  // Seconds of this frame on the bar's clock.
  virtual float frameSeconds() const = 0;
};

}  // namespace game
