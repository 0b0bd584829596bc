#include "hud/panelDelay.h"

#include "core/game_object.h"
#include "core/time.h"

namespace game {

void panelDelay::onEnable() {
  check = false;
  if (Bar) Bar->setFillAmount(0.0f);
}

void panelDelay::update() {
  if (!Bar) return;
  if (!check && Bar->fillAmount() < 1.0f) {
    // Scaled time: the bar stops while the game is paused or slowed.
    const float step = TimeDelay > 0.0f ? engine::Time::deltaTime() / TimeDelay : 1.0f;
    Bar->setFillAmount(Bar->fillAmount() + step);
  }
  if (Bar->fillAmount() >= 1.0f) {
    gameObject()->setActive(false);
    check = true;
  }
}

}  // namespace game
