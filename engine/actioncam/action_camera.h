#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"

namespace engine {

class ActionBullet;
class ActionPreset;
class HitReceiver;

// Class representing the scene's action camera director, one per scene. Its job is to hand
// new bullets their preset, to record what the presets report about a shot, and to end a
// followed shot so that slow motion never outlasts it: a set time of real time after a hit or
// a bullet's end, and at the latest a set time of real time after the shot was fired (when
// the game says it follows it) or else first recorded, it calls followEnded of the preset that
// recorded it, or of the scene's preset for a shot nothing recorded. Real time, because the
// shot is usually watched at a tiny time scale.
class ActionCamera : public Behaviour {
  ENGINE_COMPONENT(ActionCamera)

  // The preset each new bullet takes (set by ActionPreset::initialize or the scene).
  Ref<ActionPreset> preset;
  // Real seconds between a hit or a bullet's end and the end of the follow.
  double lingerTime = 1.0;
  // Real seconds a followed shot may last at most, from its firing (or its first record).
  double maxShotTime = 12.0;

  // The scene's action camera, or nullptr.
  static ActionCamera* find(Engine& engine);

  // The game follows the shot of `bullet`, fired now: the shot opens and its time cap starts,
  // whether or not a preset ever records on it.
  void followShot(ActionBullet& bullet);
  // A preset saw `receiver` ahead of `bullet` at `point`.
  void recordDetection(ActionPreset& by, ActionBullet& bullet, HitReceiver& receiver, vec3 point);
  // A preset saw `bullet` strike `receiver` at `point`; the follow ends after lingerTime.
  void recordHit(ActionPreset& by, ActionBullet& bullet, HitReceiver& receiver, vec3 point);
  // A preset saw `bullet` stop for good; the follow ends after lingerTime.
  void recordBulletEnd(ActionPreset& by, ActionBullet& bullet);

  // A shot is being shown (recorded and not yet ended).
  bool following() const { return following_; }
  // True once the shot of `bullet` has been shown and has ended: later records of that
  // bullet change nothing, and a preset should not follow it again.
  bool shotOver(const ActionBullet& bullet) const;
  // The bullet of the current or last shot, or nullptr once it is gone.
  ActionBullet* bullet() const;
  // Records since the scene started.
  int detections() const { return detections_; }
  int hits() const { return hits_; }
  // Point of the latest recorded detection and hit.
  vec3 lastDetectedPoint() const { return lastDetectedPoint_; }
  vec3 lastHitPoint() const { return lastHitPoint_; }

 protected:
  void update() override;

 private:
  // Opens a shot for `bullet` unless it is the one already shown; false when that bullet's
  // shot has already ended (its later records change nothing).
  bool begin(ActionPreset& by, ActionBullet& bullet);
  void armLinger();
  // Closes the shot; `notify` calls the preset's followEnded.
  void finish(bool notify);

  Ref<ActionPreset> recordedBy_;
  Ref<ActionBullet> bullet_;
  bool following_ = false;
  bool lingering_ = false;
  double startedAt_ = 0.0;
  double lingerUntil_ = 0.0;
  int detections_ = 0;
  int hits_ = 0;
  vec3 lastDetectedPoint_{0.0f};
  vec3 lastHitPoint_{0.0f};
};

}  // namespace engine
