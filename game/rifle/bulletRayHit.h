#pragma once

#include <optional>

#include "core/component.h"
#include "physics/raycast_hit.h"

namespace game {

// Class representing the watcher that rides on a bullet and looks along its path while the
// shot is followed in bullet time. Its job is to find, in three stages of shrinking range,
// the animal zone the bullet is about to strike: it drops the follow when something else is
// in the way, shows the zone's score callout once per bullet cycle just before impact and
// slows time for the last metres. It deals no damage. The rifle derives from it and replaces
// the per-step work.
class bulletRayHit : public engine::Behaviour {
  ENGINE_COMPONENT(bulletRayHit)

  // A zone callout was issued since the last bullet object was destroyed; the rifle's
  // camera reset clears it.
  static inline bool Bullet_hitted = false;

  // A hit receiver lies on the bullet's path (stage 1 passed).
  bool firstDetecte = false;
  // The first thing within 30 units ahead is a hit receiver (stage 2 passed).
  bool runningDetect = false;
  // Within 10 units of a hit receiver, slow motion requested (stage 3).
  bool hitTarget = false;

  // Stage 1: looks up to 2000 units ahead for a hit receiver; anything else drops the follow.
  void FirstDetected();
  // Stage 2: looks up to 30 units ahead; anything but a hit receiver detaches the camera.
  void RunningDetected();
  // Stage 3: just before impact reports the zone once, within 10 units slows time.
  void HittingDetect();

 protected:
  void onStart() override;
  void fixedUpdate() override;

 private:
  // The nearest collider on the watcher's ray within `length`, layer 2 excluded.
  std::optional<engine::RaycastHit> castAhead(float length) const;
};

}  // namespace game
