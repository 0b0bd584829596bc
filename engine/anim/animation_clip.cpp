/*
 * Stores key frames and answers two questions about them: where a running time falls within the
 * clip, and what value a channel has there. addCurve sorts the keys, and both sample functions
 * rely on that order because they find the surrounding pair by binary search. A player first
 * passes its time through wrapTime and then samples at the result.
 */
#include "anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key>
void sortKeys(std::vector<Key>& keys) {
  // The sort is stable, so keys with equal times keep their given order. keyBefore picks the last
  // of them, which makes such a pair an instant jump.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The index of the last key at or before `time` (0 before the first key).
template <class Key>
std::size_t keyBefore(const std::vector<Key>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  // For keys at 0, 1 and 2, time 1.5 finds the key at 2 and gives index 1; time -1 finds the first
  // key and gives 0 rather than wrapping below zero.
  return after == keys.begin() ? 0 : std::size_t(after - keys.begin()) - 1;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), wrapMode_(wrapMode) {}

void AnimationClip::addCurve(PartCurve curve) {
  sortKeys(curve.position);
  sortKeys(curve.rotation);
  sortKeys(curve.scale);
  curves_.push_back(std::move(curve));
}

float AnimationClip::wrapTime(double time) const {
  const double length = length_;
  // fmod by zero would give NaN.
  if (length <= 0.0) return 0.0f;
  switch (wrapMode_) {
    case WrapMode::Loop: {
      // fmod keeps the sign of the time, hence the correction: with length 2, time 5 gives 1 and
      // time -0.5 gives 1.5.
      double wrapped = std::fmod(time, length);
      if (wrapped < 0.0) wrapped += length;
      return float(wrapped);
    }
    case WrapMode::PingPong: {
      // One cycle is there and back. With length 2, time 3 is 1 s into the way back and gives 4 -
      // 3 = 1.
      double phase = std::fmod(time, 2.0 * length);
      if (phase < 0.0) phase += 2.0 * length;
      return float(phase <= length ? phase : 2.0 * length - phase);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return float(std::clamp(time, 0.0, length));
}

vec3 AnimationClip::sample(const std::vector<VectorKey>& keys, float time) {
  const std::size_t i = keyBefore(keys, time);
  // Holds the last key past the end and the first key before the start, where keyBefore also gives
  // 0.
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const VectorKey& a = keys[i];
  const VectorKey& b = keys[i + 1];
  const float span = b.time - a.time;
  const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  return glm::mix(a.value, b.value, t);
}

quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time) {
  const std::size_t i = keyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const RotationKey& a = keys[i];
  const RotationKey& b = keys[i + 1];
  const float span = b.time - a.time;
  const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  // Keys a few tens of degrees apart (quaternions this close) turn at an even rate to
  // within a twentieth of a degree under normalised lerp, which costs a fraction of slerp.
  const float cosine = std::abs(glm::dot(a.value, b.value));
  if (cosine > 0.95f) {
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the short way round.
    const quat to = glm::dot(a.value, b.value) < 0.0f ? -b.value : b.value;
    return glm::normalize(a.value * (1.0f - t) + to * t);
  }
  return slerpRotation(a.value, b.value, t);
}

}  // namespace engine
