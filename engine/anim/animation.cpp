/*
 * Mixes a model's playing clips by weight into one pose each frame, with an optional one-shot laid
 * over the result. Calls such as play and crossFade only change the states and the queue; advance
 * then works in a fixed order: move times and fades, move the one-shot, pose the model, stop the
 * clips that ended, start a queued one. Each state finds its model parts when first posed and
 * keeps them until rebind. The one-shot lives outside states_, so isPlaying, stop and the queue
 * ignore it.
 */
#include "anim/animation.h"

#include <algorithm>
#include <cmath>

#include <fmt/ranges.h>

#include "anim/animation_system.h"
#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {
// Frame times add up with rounding; a clip this close to its end has reached it.
constexpr double kEndTolerance = 1e-6;
}  // namespace

// Each state is rebuilt rather than copied whole: time, weight, fade and part bindings belong to
// the other object's playback and hierarchy. The clips themselves are shared.
Animation::Animation(const Animation& other)
    : Component(other),
      defaultClip_(other.defaultClip_),
      playAutomatically_(other.playAutomatically_),
      animateOffScreen_(other.animateOffScreen_) {
  states_.reserve(other.states_.size());
  for (const auto& state : other.states_) {
    auto copy = std::make_unique<AnimationState>(state->name_, state->clip_);
    copy->speed_ = state->speed_;
    copy->wrapMode_ = state->wrapMode_;
    states_.push_back(std::move(copy));
  }
}

// The animation system is gone by the time an engine tears down its objects, so leaving it
// happens in onDisable only.
Animation::~Animation() = default;

void Animation::addClip(AnimationClipPtr clip) {
  if (!clip) {
    Log::warning("Animation on '{}': addClip was given no clip", gameObject() ? name() : "");
    return;
  }
  // The name is copied out first because arguments are evaluated in no fixed order, and the clip
  // could be moved from before its name is read.
  std::string name = clip->name();
  addClip(std::move(clip), std::move(name));
}

void Animation::addClip(AnimationClipPtr clip, std::string name) {
  if (!clip) {
    Log::warning("Animation on '{}': addClip '{}' was given no clip",
                 gameObject() ? this->name() : "", name);
    return;
  }
  auto state = std::make_unique<AnimationState>(name, std::move(clip));
  for (auto& existing : states_) {
    if (existing->name_ == name) {
      // Replacing destroys the old state, so a pointer got earlier from state() for this name must
      // not be used again.
      existing = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

bool Animation::hasClip(std::string_view name) const {
  return find(name) != nullptr;
}

AnimationState* Animation::find(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name_ == name) return state.get();
  }
  return nullptr;
}

void Animation::reportUnknown(std::string_view name) {
  if (!reported_.emplace(name).second) return;
  Log::warning("Animation on '{}': no clip named '{}'", gameObject() ? this->name() : "", name);
}

AnimationState* Animation::state(std::string_view name) {
  AnimationState* found = find(name);
  if (!found) reportUnknown(name);
  return found;
}

bool Animation::play(PlayMode mode) {
  if (defaultClip_.empty()) {
    if (reported_.emplace("").second) {
      Log::warning("Animation on '{}': play() without a default clip", name());
    }
    return false;
  }
  return play(defaultClip_, mode);
}

bool Animation::play(std::string_view name, PlayMode mode) {
  AnimationState* target = state(name);
  if (!target) return false;
  if (mode == PlayMode::StopAll) {
    for (auto& other : states_) {
      if (other.get() != target) other->rewindAndStop();
    }
  }
  target->enabled_ = true;
  target->weight_ = 1.0f;
  // A fade left running would keep pulling the weight to its old target, and one started by
  // crossFade to end at 0 would stop this clip.
  target->fading_ = false;
  return true;
}

bool Animation::crossFade(std::string_view name, float seconds, PlayMode mode) {
  if (seconds <= 0.0f) return play(name, mode);
  AnimationState* target = state(name);
  if (!target) return false;
  // A clip already playing fades from its present weight, so reversing a fade halfway causes no
  // jump; only a stopped one starts from 0.
  if (!target->enabled_) {
    target->enabled_ = true;
    target->weight_ = 0.0f;
  }
  target->fadeTo(1.0f, seconds, false);
  if (mode == PlayMode::StopAll) {
    for (auto& other : states_) {
      if (other.get() != target && other->enabled_) other->fadeTo(0.0f, seconds, true);
    }
  }
  return true;
}

bool Animation::playQueued(std::string_view name) {
  if (!state(name)) return false;
  // A looping clip counts as playing and never ends by itself, so names queued behind one wait
  // until it is stopped or faded out.
  if (!isPlaying()) return play(name);
  queue_.emplace_back(name);
  return true;
}

bool Animation::playOneShot(std::string_view name, float fadeSeconds) {
  const AnimationState* source = state(name);
  if (!source) return false;
  if (!oneShot_ || oneShot_->name_ != name) {
    oneShot_ = std::make_unique<AnimationState>(source->name_, source->clip_);
  }
  // The one-shot runs from 0 up to its length, so a negative speed would never reach the end test
  // in advanceOneShot.
  oneShot_->speed_ = std::abs(source->speed_);
  oneShot_->time_ = 0.0;
  oneShot_->weight_ = 0.0f;
  oneShot_->enabled_ = true;
  oneShotFade_ = std::max(fadeSeconds, 0.0f);
  return true;
}

const std::string& Animation::oneShot() const {
  static const std::string none;
  return oneShot_ && oneShot_->enabled_ ? oneShot_->name_ : none;
}

void Animation::advanceOneShot(double seconds) {
  if (!oneShot_ || !oneShot_->enabled_) return;
  AnimationState& shot = *oneShot_;
  shot.time_ += seconds * shot.speed_;
  const double length = shot.length();
  if (shot.time_ >= length - kEndTolerance) {
    shot.enabled_ = false;
    return;
  }
  // Up from nothing at the start, back to nothing at the end.
  const double fade = std::min(double(oneShotFade_), length * 0.5);
  // With a length of 1 s and a fade of 0.08 s, the weight is 0.5 at 0.04 s, 1 in the middle and
  // 0.5 again at 0.96 s. A 0.1 s clip has its fade cut to 0.05 s, so it still reaches 1 halfway.
  const double in = fade > 0.0 ? shot.time_ / fade : 1.0;
  const double out = fade > 0.0 ? (length - shot.time_) / fade : 1.0;
  shot.weight_ = float(std::clamp(std::min(in, out), 0.0, 1.0));
}

void Animation::applyOneShot(Transform& root) {
  if (!oneShot_ || !oneShot_->enabled_) return;
  AnimationState& shot = *oneShot_;
  if (!shot.bound_) {
    shot.binding_ = blender_.bind(root, shot.clip());
    shot.bound_ = true;
  }
  blender_.begin();
  // The clip goes in at full weight because its fade is applied once, by apply() below, against
  // the pose the other clips have just written. The parts must be held before that call, since
  // holding records their pose at that moment.
  blender_.add(shot.clip(), shot.binding_, shot.clip().wrapTime(shot.time_), 1.0f);
  if (system_) blender_.forEachTouched([this](Transform& part) { system_->holdUntilDrawn(part); });
  blender_.apply(PoseBlender::Base::Current, shot.weight_);
}

void Animation::stop() {
  for (auto& state : states_) state->rewindAndStop();
  queue_.clear();
}

void Animation::stop(std::string_view name) {
  if (AnimationState* target = state(name)) target->rewindAndStop();
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* target = find(name);
  return target && target->enabled_;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const auto& state) { return state->enabled_; });
}

void Animation::rebind() {
  blender_.reset();
  for (auto& state : states_) state->bound_ = false;
  if (oneShot_) oneShot_->bound_ = false;
}

void Animation::advance(double seconds) {
  for (auto& state : states_) {
    if (!state->enabled_) continue;
    state->endsThisFrame_ = false;
    state->time_ += seconds * state->speed_;
    if (state->fading_) {
      // A rate of 2 per second over a 0.1 s frame moves the weight by 0.2. The min and max below
      // stop it exactly on the target, which makes the equality test that follows reliable.
      const float step = state->fadeRate_ * float(seconds);
      if (state->weight_ < state->fadeTarget_) {
        state->weight_ = std::min(state->weight_ + step, state->fadeTarget_);
      } else {
        state->weight_ = std::max(state->weight_ - step, state->fadeTarget_);
      }
      if (state->weight_ == state->fadeTarget_) {
        state->fading_ = false;
        if (state->fadeTarget_ <= 0.0f && state->stopWhenFaded_) {
          state->rewindAndStop();
          continue;
        }
      }
    }
    // Only Once ends by itself, forwards at the length and backwards at 0; with a length of 1 s, a
    // time of 0.9999995 already counts as the end.
    if (state->wrapMode_ == WrapMode::Once) {
      const double length = state->length();
      const bool forward = state->speed_ >= 0.0f;
      if ((forward && state->time_ >= length - kEndTolerance) ||
          (!forward && state->time_ <= kEndTolerance)) {
        state->endsThisFrame_ = true;
      }
    }
  }
  advanceOneShot(seconds);
  applyPose();
  // A clip that ran out shows its last pose this frame, then stops and rewinds.
  for (auto& state : states_) {
    if (state->endsThisFrame_) state->rewindAndStop();
  }
  // Comes after the stops above, so that the finished clips no longer count as playing; the queued
  // clip is first posed next frame.
  startQueued();
}

void Animation::startQueued() {
  if (queue_.empty() || isPlaying()) return;
  // Copied, because erase destroys the element before play reads the name.
  const std::string next = queue_.front();
  queue_.erase(queue_.begin());
  play(next);
}

void Animation::applyPose() {
  Transform* root = transform();
  if (!root) return;
  blender_.begin();
  for (auto& state : states_) {
    if (!state->enabled_ || state->weight_ <= 0.0f) continue;
    if (!state->bound_) {
      std::vector<std::string> missing;
      state->binding_ = blender_.bind(*root, state->clip(), &missing);
      state->bound_ = true;
      if (!missing.empty()) {
        Log::warning("Animation on '{}': clip '{}' moves parts the model lacks: {}", name(),
                     state->name_, fmt::join(missing, ", "));
      }
    }
    const float clipTime = state->clip().wrapTime(state->time_);
    blender_.add(state->clip(), state->binding_, clipTime, state->weight_);
  }
  blender_.apply(PoseBlender::Base::Rest);
  applyOneShot(*root);
}

void Animation::onEnable() {
  system_ = &AnimationSystem::of(gameObject()->engine());
  system_->add(*this);
  if (playAutomatically_ && !defaultClip_.empty()) play();
}

void Animation::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

}  // namespace engine
