#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"

namespace engine {

class ActionBullet;
class ActionCamera;
class HitReceiver;

// Class representing one way of showing a shot: the hooks a bullet calls as it is fired,
// finds a receiver on its path, strikes one and ends. Its job in the base is to record those
// moments on the scene's action camera once it has been initialized; derived presets add what
// the moment means to them (turn a follow on, colour a mark) and call the base hook.
class ActionPreset : public Behaviour {
  ENGINE_COMPONENT(ActionPreset)

  // A bullet was just made with this preset.
  virtual void Shoot(GameObject& bullet);
  // At launch, `receiver` lies on the bullet's path at `point`.
  virtual void FirstDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point);
  // In flight, `receiver` is the first receiver ahead within the bullet's running length.
  virtual void TargetDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point);
  // The bullet struck `receiver` at `point`.
  virtual void TargetHited(ActionBullet& bullet, HitReceiver& receiver, vec3 point);
  // The bullet has stopped for good after a strike and will be removed shortly.
  virtual void OnBulletDestroy(ActionBullet& bullet);

  // Finds the scene's action camera and makes this the preset new bullets take.
  virtual void initialize();
  // Called by the action camera when the shot it showed is over (after the linger that
  // follows a hit or the bullet's end, or when the shot ran too long).
  virtual void followEnded() {}

  bool initialized() const { return initialized_; }
  // The action camera found by initialize, or nullptr.
  ActionCamera* camera() const;

 protected:
  // Whether the base hooks record on the action camera; derived presets may ask for more.
  virtual bool readyToRecord() const;

 private:
  Ref<ActionCamera> camera_;
  bool initialized_ = false;
};

}  // namespace engine
