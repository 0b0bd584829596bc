#pragma once

#include "actioncam/action_preset.h"

namespace game {

// Class representing the bullet-follow preset of the scene's bullets. Its job is to turn
// the follow on when a bullet finds an animal ahead, so that the path watcher reports the
// zone and slows time near the impact, and to end the follow when the action camera says
// the shot is over: the follow flag drops and the slow-motion clock returns to normal speed.
// It records on the action camera only once the scene's bullet-time holder exists, and a
// shot the action camera has ended is not followed again.
class follow : public engine::ActionPreset {
  ENGINE_COMPONENT(follow)

  // True while the current shot's bullet-time follow is on.
  static inline bool followChk = false;

  // A bullet was made: nothing beyond the base.
  void Shoot(engine::GameObject& bullet) override;
  // A receiver lies on the bullet's path at launch: the follow turns on.
  void FirstDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                     engine::vec3 point) override;
  // A receiver is the first thing ahead in flight: the follow turns on.
  void TargetDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                      engine::vec3 point) override;
  // The bullet struck a receiver: recorded by the base only.
  void TargetHited(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                   engine::vec3 point) override;
  // The shot is over: the follow drops and time runs at normal speed again.
  void followEnded() override;

 protected:
  bool readyToRecord() const override;

 private:
  // The action camera has already ended the shot of `bullet` (its linger or its time cap
  // ran out): what that bullet finds later does not bring the follow back.
  bool shotOver(const engine::ActionBullet& bullet) const;
};

}  // namespace game
