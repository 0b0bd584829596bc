/*
 * Swings the object's scale along a cosine curve between its value on enabling and a larger peak.
 */
#include "ui/scale_pulse.h"

#include <cmath>
#include <numbers>

#include "core/game_object.h"
#include "core/time.h"

namespace engine {

ScalePulse::ScalePulse(const ScalePulse& other)
    : Behaviour(other), amount(other.amount), period(other.period), realTime(other.realTime) {}

void ScalePulse::onEnable() {
  baseScale_ = transform()->localScale();
  elapsed_ = 0.0;
  running_ = true;
}

void ScalePulse::onDisable() {
  // Without a matching enable, baseScale_ holds no captured scale to restore.
  if (running_) transform()->setLocalScale(baseScale_);
  running_ = false;
}

void ScalePulse::update() {
  if (!running_ || period <= 0.0f) return;
  elapsed_ += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const double phase = std::fmod(elapsed_ / period, 1.0);
  // Starts and ends each period at the base scale, peaks halfway.
  const float rise = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase));
  // Computed from the base, so frames don't compound. With amount 0.1, a quarter period gives 1.05
  // times the base.
  transform()->setLocalScale(baseScale_ * (1.0f + amount * rise));
}

}  // namespace engine
