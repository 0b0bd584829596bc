#pragma once

#include <string>
#include <vector>

#include "anim/animation_clip.h"

namespace engine {

class Animation;

// Class representing one clip inside a clip player: how far it has played, how fast, how
// much it counts in the blend and whether it is playing. The player owns its states; get
// one with Animation::state(name) and change it freely between frames.
class AnimationState {
 public:
  AnimationState(std::string name, AnimationClipPtr clip);

  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  // Clip length in seconds.
  float length() const { return clip_->length(); }

  // Playing time in seconds. It keeps counting past the end for looping and held clips;
  // the pose wraps as the wrap mode says.
  double time() const { return time_; }
  void setTime(double seconds) { time_ = seconds; }
  // Playing time as a fraction of the length (0 at the start, 1 at the end, 2.5 halfway
  // through the third loop).
  float normalizedTime() const;
  void setNormalizedTime(float fraction);

  // Speed factor on the scaled frame time (1 = as authored, negative plays backwards).
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // Share of the blend, 0 to 1. Setting it cancels a running fade.
  float weight() const { return weight_; }
  void setWeight(float weight);

  // True while the state plays (advances and takes part in the blend).
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

  // True while a fade towards a target weight is running.
  bool fading() const { return fading_; }

 private:
  friend class Animation;
  // Back to a stopped state at time 0 and weight 0, fade cancelled.
  void rewindAndStop();
  void fadeTo(float target, float seconds, bool stopAtZero);

  std::string name_;
  AnimationClipPtr clip_;
  double time_ = 0.0;
  float speed_ = 1.0f;
  float weight_ = 0.0f;
  bool enabled_ = false;
  WrapMode wrapMode_ = WrapMode::Once;

  bool fading_ = false;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;  // weight per second
  bool stopWhenFaded_ = false;
  bool endsThisFrame_ = false;
  bool bound_ = false;
  std::vector<int> binding_;
};

}  // namespace engine
