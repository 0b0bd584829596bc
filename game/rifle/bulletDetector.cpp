/*
 * Passes requests from scene events and shot code to the slow-motion clock, the action preset or
 * the follow flag. The clock and the preset are optional: a request for one that is not set does
 * nothing.
 */
#include "rifle/bulletDetector.h"

#include "actioncam/action_preset.h"
#include "core/statics.h"
#include "rifle/follow.h"

namespace game {

namespace {
const engine::StaticReset reset{[] { bulletDetector::instance = nullptr; }};
}  // namespace

void bulletDetector::onStart() {
  instance = this;
  Inetialize();
}

void bulletDetector::Inetialize() {
  if (engine::ActionPreset* preset = ActionPresets.get()) preset->initialize();
}

void bulletDetector::TimeReset() {
  // A scale of 1 ends bullet time in the clock, so the 0.1 is stored but no ramp runs; a held
  // clock drops the request.
  if (TimeManager* clock = time.get()) clock->DoSlowotion(1.0f, 0.1f);
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
  if (TimeManager* clock = time.get()) clock->DoSlowotion(timeValue, duration);
}

void bulletDetector::chkFunction() {
  follow::followChk = folowChkSecond;
}

}  // namespace game
