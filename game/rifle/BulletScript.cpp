/*
 * Schedules the object's destruction once, when the component starts.
 */
#include "rifle/BulletScript.h"

#include "core/engine.h"

namespace game {

void BulletScript::onStart() {
  gameObject()->engine().destroy(gameObject(), expiryTime);
}

}  // namespace game
