/*
 * Holds the playing state that the clip player steps each frame. fadeTo only sets up a fade; the
 * player's advance moves the weight and stops the state when asked to.
 */
#include "anim/animation_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The clip must not be null: speed and wrap mode are read from it, after clip_ because members
// initialise in declaration order.
AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : name_(std::move(name)),
      clip_(std::move(clip)),
      speed_(clip_->speed()),
      wrapMode_(clip_->wrapMode()) {}

float AnimationState::normalizedTime() const {
  const float length = clip_->length();
  return length > 0.0f ? float(time_ / length) : 0.0f;
}

void AnimationState::setNormalizedTime(float fraction) {
  time_ = double(fraction) * clip_->length();
}

void AnimationState::setWeight(float weight) {
  weight_ = std::clamp(weight, 0.0f, 1.0f);
  fading_ = false;
}

void AnimationState::rewindAndStop() {
  enabled_ = false;
  time_ = 0.0;
  weight_ = 0.0f;
  fading_ = false;
  endsThisFrame_ = false;
}

void AnimationState::fadeTo(float target, float seconds, bool stopAtZero) {
  fadeTarget_ = target;
  // This is the rate for a full 0 to 1 change, so shorter ways finish sooner: from 0.5 to 1 over 2
  // s takes 1 s. seconds must be above zero.
  fadeRate_ = 1.0f / seconds;
  stopWhenFaded_ = stopAtZero;
  fading_ = weight_ != target;
  // With the weight already at 0 no fade runs, so advance would never reach its stop; it happens
  // here instead.
  if (!fading_ && target <= 0.0f && stopAtZero) rewindAndStop();
}

}  // namespace engine
