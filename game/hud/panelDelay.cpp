/*
 * Overrides the base bar's frame step with the scaled clock's delta.
 */
#include "hud/panelDelay.h"

#include "core/time.h"

namespace game {

float panelDelay::frameSeconds() const {
  return engine::Time::deltaTime();
}

}  // namespace game
