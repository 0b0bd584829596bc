/*
 * Overrides the base bar's frame step with the unscaled clock's delta.
 */
#include "hud/panelDelayUNSCALE.h"

#include "core/time.h"

namespace game {

float panelDelayUNSCALE::frameSeconds() const {
  return engine::Time::unscaledDeltaTime();
}

}  // namespace game
