/*
 * Supplies the heart zone's gate flag and callout to the strike sequence in ZoneHitReceiver.
 */
#include "rifle/Hit_Heart.h"

#include "hud/GamePlay_GUI_Handler.h"

namespace game {

bool& Hit_Heart::zoneGate() const {
  return GamePlay_GUI_Handler::heartShot;
}

void Hit_Heart::showScore(GamePlay_GUI_Handler& interface) const {
  interface.HeartShotScore();
}

}  // namespace game
