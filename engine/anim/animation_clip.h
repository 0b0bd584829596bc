#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/transform.h"

namespace engine {

// What a clip does when its time runs past either end.
enum class WrapMode {
  Once,          // stops and rewinds at the end
  Loop,          // starts again from the beginning
  PingPong,      // runs back and forth between the ends
  ClampForever,  // holds the last pose and keeps playing
};

// One key of a vector channel (position or scale): time in seconds from the clip start.
struct VectorKey {
  float time = 0.0f;
  vec3 value{0.0f};
};

// One key of a rotation channel: time in seconds from the clip start.
struct RotationKey {
  float time = 0.0f;
  quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keys of one part of a model. `part` names a child transform of the animated object
// (searched depth-first); an empty name is the animated object itself. An empty channel
// leaves that property of the part alone.
struct PartCurve {
  std::string part;
  std::vector<VectorKey> position;
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
};

// Class representing an animation clip as data: a name, a length, how it wraps, the speed
// it plays at by default, and key frames for named parts of a model. Clips are immutable
// once built and shared between every model that plays them, so build one, then hand it
// out as a shared pointer.
class AnimationClip {
 public:
  AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);

  const std::string& name() const { return name_; }
  // Length in seconds.
  float length() const { return length_; }
  WrapMode wrapMode() const { return wrapMode_; }
  // Playback speed a new state of this clip starts with (1 = as authored).
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // Adds a part's keys; keys of each channel are sorted by time here.
  void addCurve(PartCurve curve);
  const std::vector<PartCurve>& curves() const { return curves_; }

  // Maps a playing time in seconds (any value) to the time within [0, length] that the
  // wrap mode gives.
  float wrapTime(double time) const;

  // Samples a channel at a time in seconds within the clip: linear between keys, held
  // before the first key and after the last. Channels must not be empty.
  static vec3 sample(const std::vector<VectorKey>& keys, float time);
  static quat sample(const std::vector<RotationKey>& keys, float time);

 private:
  std::string name_;
  float length_;
  WrapMode wrapMode_;
  float speed_ = 1.0f;
  std::vector<PartCurve> curves_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
