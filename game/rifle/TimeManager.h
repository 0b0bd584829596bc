#pragma once

#include "core/component.h"

namespace game {

// Class representing the play scene's slow-motion clock, the one place that sets the time
// scale together with the physics step length. Its job is to take the slow-motion requests
// of a shot (a scale and a ramp length) and, while a shot is in bullet time, to let the
// scale climb back by 1 per `slowDownLength` seconds of real time, held between 0.01 and
// 0.5. Bullet time begins with a request below 1 and ends with a request of 1 or with
// `EndBulletTime`; outside it the clock leaves the time scale alone, so the briefing's,
// the pause's and the level end's scales stay as they were set.
//
// A panel that stops the game (pause, failure, success, the loading of a restart) holds the
// clock at its own scale: while held, every slow-motion request is dropped, not kept for
// later, and the ramp stands still, so a shot in bullet time behind the panel cannot
// speed the game up or slow it down. Only `releaseHold` (the pause's resume) lets go.
class TimeManager : public engine::Behaviour {
  ENGINE_COMPONENT(TimeManager)

  // The last time scale requested.
  float slowDownFactor = 1.0f;
  // Ramp length: the scale rises by 1 per this many seconds of real time.
  float slowDownLength = 2.0f;

  // Sets the time scale to `timeValue`, the physics step to `timeValue` x 0.02 s and the
  // ramp length to `duration` real seconds; dropped while a panel holds the clock.
  void DoSlowotion(float timeValue, float duration);
  // Ends bullet time without touching the time scale: the ramp stops until the next
  // request below 1.
  void EndBulletTime();
  // Ends bullet time and asks for a time scale of 1, leaving the physics step as it is;
  // the scale is dropped while a panel holds the clock.
  void resumeNormalSpeed();
  // True from a request below 1 until a request of 1 or EndBulletTime.
  bool inBulletTime() const { return bulletTime_; }
  // The player asked to see the rest of this shot at normal speed: the time scale and the
  // physics step return to normal now, and the shot's later slow-motion requests are
  // noted but not applied, until bullet time ends.
  void Hurry();
  bool hurried() const { return hurried_; }

  // A panel is up: the time scale becomes `scale` and stays there until releaseHold.
  // Bullet time, if any, is over.
  void holdAt(float scale);
  // The panel is gone: normal speed (scale 1, the normal physics step) and requests count
  // again.
  void releaseHold();
  // True while a panel holds the clock.
  bool held() const { return held_; }

  // The physics step length at a time scale of 1, in seconds.
  static constexpr float kBaseFixedStep = 0.02f;
  // The ramp holds the time scale within these bounds.
  static constexpr float kMinRampScale = 0.01f;
  static constexpr float kMaxRampScale = 0.5f;

 protected:
  void update() override;

 private:
  void apply(float timeValue);

  bool bulletTime_ = false;
  bool held_ = false;
  bool hurried_ = false;
};

}  // namespace game
