#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "rifle/TimeManager.h"

namespace engine {
class ActionPreset;
}

namespace game {

// Class representing the bullet-time holder of the play scene: the scene's slow-motion
// clock and the action preset the bullets start from. Its job is to be the one place the
// bullet's path watcher and the rifle's bullet-time sequence reach the clock through, and
// to offer the clock's requests to scene events.
class bulletDetector : public engine::Behaviour {
  ENGINE_COMPONENT(bulletDetector)

  // The live holder; set before its first frame.
  static inline engine::Ref<bulletDetector> instance;

  // The action preset the scene's bullets use.
  engine::Ref<engine::ActionPreset> ActionPresets;
  // The scene's slow-motion clock.
  engine::Ref<TimeManager> time;
  // The follow flag chkFunction writes.
  bool folowChkSecond = false;

  // Initialises the action preset again.
  void Inetialize();
  // Back to normal speed with a short ramp.
  void TimeReset();
  // Asks the clock for time scale `timeValue` with a ramp of `duration` real seconds.
  void slowMotionNow(float timeValue, float duration);
  // Sets the follow flag to folowChkSecond.
  void chkFunction();

 protected:
  void onStart() override;
};

}  // namespace game
