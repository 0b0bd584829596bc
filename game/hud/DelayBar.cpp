/*
 * Fills a bar frame by frame, then hides its own object; each enabling starts again from empty.
 */
#include "hud/DelayBar.h"

#include "core/game_object.h"

namespace game {

void DelayBar::onEnable() {
  check = false;
  if (Bar) Bar->setFillAmount(0.0f);
}

void DelayBar::update() {
  if (!Bar) return;
  if (!check && Bar->fillAmount() < 1.0f) {
    // With frames of 0.02 s and a TimeDelay of 1, each step is 0.02.
    const float step = TimeDelay > 0.0f ? frameSeconds() / TimeDelay : 1.0f;
    Bar->setFillAmount(Bar->fillAmount() + step);
  }
  if (Bar->fillAmount() >= 1.0f) {
    gameObject()->setActive(false);
    check = true;
  }
}

}  // namespace game
