/*
 * Supplies the brain zone's gate flag and callout to the strike sequence in ZoneHitReceiver.
 */
#include "rifle/Hit_Brain.h"

#include "hud/GamePlay_GUI_Handler.h"

namespace game {

bool& Hit_Brain::zoneGate() const {
  return GamePlay_GUI_Handler::brainShot;
}

void Hit_Brain::showScore(GamePlay_GUI_Handler& interface) const {
  interface.BrainShotScore();
}

}  // namespace game
