/*
 * Holds the rule both border types share: the tag is checked first, then GameStarted, and only
 * then is the interface told to fail the level.
 */
#include "wildlife/failscript.h"

#include "hud/GamePlay_GUI_Handler.h"
#include "physics/collider.h"
#include "state/Global_Scripts.h"

namespace game {

void failLevelOnEntry(const engine::Collider& other, bool playerToo) {
  const bool fails = other.compareTag("Enemy") || (playerToo && other.compareTag("Player"));
  if (!fails || !Global_Scripts::GameStarted) return;
  if (GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get()) gui->Level_Failed();
}

void failscript::onTriggerEnter(engine::Collider& other) {
  failLevelOnEntry(other, false);
}

}  // namespace game
