/*
 * Supplies the lungs zone's gate flag and callout to the strike sequence in ZoneHitReceiver.
 */
#include "rifle/Hit_Lungs.h"

#include "hud/GamePlay_GUI_Handler.h"

namespace game {

bool& Hit_Lungs::zoneGate() const {
  return GamePlay_GUI_Handler::lungShot;
}

void Hit_Lungs::showScore(GamePlay_GUI_Handler& interface) const {
  interface.LungsShotScore();
}

}  // namespace game
