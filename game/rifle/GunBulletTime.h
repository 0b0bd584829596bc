#pragma once

#include "core/game_object.h"
#include "core/sequence.h"

namespace game {

class Gun;

// Class holding the rifle's bullet-time camera: the follow decision of each shot, the
// switch from the scope to the follow camera for the shot that can finish the level, the
// timed sequence `GunParts` that lets that bullet fly with its effects, the follow
// camera's ride and chase behind the bullet at each frame end, and the reset when the
// bullet is gone.
class GunBulletTime {
 public:
  GunBulletTime() = delete;

  // Puts the follow camera at its waiting place.
  static void placeFollowCamera(Gun& gun);
  // Makes every bullet's end reset the rifle's bullet-time camera (once per process).
  static void listenForBulletEnds();
  // Decides whether this shot is followed: the mark is green and this kill would finish
  // the level. Places the follow camera at its waiting place.
  static void decideFollow(Gun& gun);
  // The follow camera takes over from the scope and the sequence starts; needs the bullet.
  static void switchCameras(Gun& gun);
  // Lets the bullet fly: enables its bullet behaviour.
  static void enableBullet(engine::GameObject* bullet);
  // Frame end: ride and chase, release on a blocked path, scope back outside bullet time.
  static void frameEnd(Gun& gun);
  // Ends bullet time: gates open, normal speed, follow camera back on the scope.
  static void reset(Gun& gun);

  // True when the mark colour says the aim ray sees an animal.
  static bool markIsGreen(const Gun& gun);

 private:
  static engine::Sequence GunParts(Gun& gun);
  static void startRide(Gun& gun, engine::GameObject& bullet);
  static void keepRide(Gun& gun, engine::GameObject& bullet);
};

}  // namespace game
