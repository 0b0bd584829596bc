/*
 * Judges by tag whether an object entering a trigger volume fails the level, and passes the reason
 * to AttemptRecord and the failure to the interface.
 */
#include "wildlife/failscript.h"

#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "physics/collider.h"
#include "state/Global_Scripts.h"

namespace game {

void failLevelOnEntry(const engine::Collider& other, bool playerToo) {
  const bool animal = other.compareTag("Enemy");
  const bool fails = animal || (playerToo && other.compareTag("Player"));
  if (!fails || !Global_Scripts::GameStarted) return;
  // The escape edge takes animals only; the route takes the hunter too.
  AttemptRecord::failed(!playerToo ? FailReason::Escaped
                        : animal   ? FailReason::CrossedRoute
                                   : FailReason::HunterOnRoute);
  // The reason is recorded first, so it is in place when Level_Failed runs; without an interface
  // only the record is made.
  if (GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get()) gui->Level_Failed();
}

void failscript::onTriggerEnter(engine::Collider& other) {
  failLevelOnEntry(other, false);
}

}  // namespace game
