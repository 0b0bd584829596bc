/*
 * Holds the process-wide pause flag, which a StaticReset callback puts back to unpaused.
 */
#include "audio/audio.h"

#include "core/statics.h"

namespace engine {

namespace {
bool globalPause = false;
const StaticReset reset{[] { globalPause = false; }};
}  // namespace

void Audio::setPaused(bool paused) {
  globalPause = paused;
}

bool Audio::paused() {
  return globalPause;
}

}  // namespace engine
