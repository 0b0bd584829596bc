#pragma once

#include <string>
#include <vector>

#include "anim/animation_clip.h"
#include "core/ref.h"
#include "core/transform.h"

namespace engine {

// Class representing the parts of one model that its clips move, and the weighted mix of
// the clips' sampled poses for one frame. Its job is to find each named part once, keep
// the pose the part had when it was found (its rest pose), add up weighted samples and
// write the result to the parts. Where the weights of a channel add up to less than 1 the
// remainder comes from a base pose, so a clip fading in from nothing starts from rest
// instead of snapping.
class PoseBlender {
 public:
  // Which pose fills the weight that the clips leave over.
  enum class Base {
    Rest,     // the part's pose when it was first found
    Current,  // whatever the part holds now (for layers mixed over earlier ones)
  };

  // Forgets every part; the next bind() looks them up afresh.
  void reset();
  // Finds the parts `clip` animates below `root`: one part index per curve, -1 for a part
  // the model lacks (its name is appended to `missing` when given).
  std::vector<int> bind(Transform& root, const AnimationClip& clip,
                        std::vector<std::string>* missing = nullptr);

  // Clears the mix for a new frame (or a new layer).
  void begin();
  // Adds `clip` sampled at `clipTime` seconds (already wrapped into the clip) with a weight.
  void add(const AnimationClip& clip, const std::vector<int>& binding, float clipTime,
           float weight);
  // Writes the mix to the parts that received samples since begin(), blended over the base
  // by `layerWeight` (0 to 1).
  void apply(Base base, float layerWeight = 1.0f);

  std::size_t partCount() const { return parts_.size(); }
  // Calls `visit` with each part that received samples since begin() (before apply() to
  // see their pose from before the mix).
  template <class Visit>
  void forEachTouched(Visit&& visit) const {
    for (int index : touched_) {
      if (Transform* part = parts_[std::size_t(index)].transform.get()) visit(*part);
    }
  }

 private:
  struct Channel {
    vec3 sum{0.0f};
    float weight = 0.0f;
  };
  struct RotationChannel {
    quat sum{0.0f, 0.0f, 0.0f, 0.0f};
    float weight = 0.0f;
  };
  struct Part {
    std::string name;
    Ref<Transform> transform;
    vec3 restPosition{0.0f};
    quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 restScale{1.0f};
    Channel position;
    RotationChannel rotation;
    Channel scale;
    bool touched = false;
  };
  int partIndex(Transform& root, const std::string& name);

  std::vector<Part> parts_;
  std::vector<int> touched_;
};

}  // namespace engine
