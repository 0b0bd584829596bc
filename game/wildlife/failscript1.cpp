/*
 * Hands each entry to the shared failLevelOnEntry, counting the player too.
 */
#include "wildlife/failscript1.h"

#include "wildlife/failscript.h"

namespace game {

void failscript1::onTriggerEnter(engine::Collider& other) {
  failLevelOnEntry(other, true);
}

}  // namespace game
