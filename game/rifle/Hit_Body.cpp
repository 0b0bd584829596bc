/*
 * Supplies the body zone's gate flag and callout to the strike sequence in ZoneHitReceiver.
 */
#include "rifle/Hit_Body.h"

#include "hud/GamePlay_GUI_Handler.h"

namespace game {

bool& Hit_Body::zoneGate() const {
  return GamePlay_GUI_Handler::bodyShot;
}

void Hit_Body::showScore(GamePlay_GUI_Handler& interface) const {
  interface.BodyShotScore();
}

}  // namespace game
