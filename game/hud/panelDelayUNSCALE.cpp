#include "hud/panelDelayUNSCALE.h"

#include "core/game_object.h"
#include "core/time.h"

namespace game {

void panelDelayUNSCALE::onEnable() {
  check = false;
  if (Bar) Bar->setFillAmount(0.0f);
}

void panelDelayUNSCALE::update() {
  if (!Bar) return;
  if (!check && Bar->fillAmount() < 1.0f) {
    // Real time: the bar runs at the same speed whatever the time scale.
    const float step = TimeDelay > 0.0f ? engine::Time::unscaledDeltaTime() / TimeDelay : 1.0f;
    Bar->setFillAmount(Bar->fillAmount() + step);
  }
  if (Bar->fillAmount() >= 1.0f) {
    gameObject()->setActive(false);
    check = true;
  }
}

}  // namespace game
