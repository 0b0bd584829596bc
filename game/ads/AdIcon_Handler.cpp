/*
 * Copies the component's own enabling and disabling onto the icon, doing nothing while the
 * reference is empty.
 */
#include "ads/AdIcon_Handler.h"

#include "core/game_object.h"

namespace game {

void AdIcon_Handler::onEnable() {
  if (engine::GameObject* icon = AdIcon.get()) icon->setActive(true);
}

void AdIcon_Handler::onDisable() {
  if (engine::GameObject* icon = AdIcon.get()) icon->setActive(false);
}

}  // namespace game
