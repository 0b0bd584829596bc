/*
 * Supplies the head zone's gate flag and callout to the strike sequence in ZoneHitReceiver.
 */
#include "rifle/Hit_Head.h"

#include "hud/GamePlay_GUI_Handler.h"

namespace game {

bool& Hit_Head::zoneGate() const {
  return GamePlay_GUI_Handler::HeadShot;
}

void Hit_Head::showScore(GamePlay_GUI_Handler& interface) const {
  interface.HeadShotScore();
}

}  // namespace game
