/*
 * Hides the icon on enabling and does not bring it back on disabling.
 */
#include "ads/AdIcon_off.h"

#include "core/game_object.h"

namespace game {

void AdIcon_off::onEnable() {
  if (engine::GameObject* icon = AdIcon.get()) icon->setActive(false);
}

}  // namespace game
