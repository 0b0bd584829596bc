/*
 * Mixes sampled clip poses per part and writes the result to the transforms. bind() turns a clip's
 * curve names into indices into parts_, and add() uses those to accumulate weighted samples that
 * apply() resolves against a base pose. A mix runs as begin(), then add() for each contributing
 * clip, then apply(), with touched_ carrying the parts involved from step to step. Bindings are
 * plain indices, so reset() makes earlier ones meaningless.
 */
#include "anim/pose_blender.h"

#include <algorithm>

namespace engine {

void PoseBlender::reset() {
  parts_.clear();
  touched_.clear();
}

int PoseBlender::partIndex(Transform& root, const std::string& name) {
  // An entry is reused only while its transform reference still tests true. Otherwise the name is
  // looked up again and appended with a new rest pose, which leaves indices in older bindings
  // unchanged.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].name == name && parts_[i].transform) return int(i);
  }
  Transform* found = name.empty() ? &root : root.find(name);
  if (!found) return -1;
  Part part;
  part.name = name;
  part.transform = found;
  part.restPosition = found->localPosition();
  part.restRotation = found->localRotation();
  part.restScale = found->localScale();
  parts_.push_back(std::move(part));
  return int(parts_.size()) - 1;
}

std::vector<int> PoseBlender::bind(Transform& root, const AnimationClip& clip,
                                   std::vector<std::string>* missing) {
  std::vector<int> binding;
  binding.reserve(clip.curves().size());
  for (const PartCurve& curve : clip.curves()) {
    const int index = partIndex(root, curve.part);
    if (index < 0 && missing) missing->push_back(curve.part);
    binding.push_back(index);
  }
  return binding;
}

void PoseBlender::begin() {
  for (int index : touched_) {
    Part& part = parts_[std::size_t(index)];
    part.position = {};
    // This gives the zero quaternion, not the identity, so the first sample is added to nothing.
    part.rotation = {};
    part.scale = {};
    part.touched = false;
  }
  touched_.clear();
}

void PoseBlender::add(const AnimationClip& clip, const std::vector<int>& binding, float clipTime,
                      float weight) {
  if (weight <= 0.0f) return;
  const auto& curves = clip.curves();
  for (std::size_t c = 0; c < curves.size() && c < binding.size(); ++c) {
    if (binding[c] < 0) continue;
    Part& part = parts_[std::size_t(binding[c])];
    const PartCurve& curve = curves[c];
    // A part is listed once however many curves or clips reach it; a second entry would make
    // apply() blend it twice over the current pose.
    if (!part.touched) {
      part.touched = true;
      touched_.push_back(binding[c]);
    }
    if (!curve.position.empty()) {
      part.position.sum += AnimationClip::sample(curve.position, clipTime) * weight;
      part.position.weight += weight;
    }
    if (!curve.rotation.empty()) {
      quat q = AnimationClip::sample(curve.rotation, clipTime);
      // q and -q are the same turn; add them on one side so they don't cancel out.
      if (part.rotation.weight > 0.0f && glm::dot(part.rotation.sum, q) < 0.0f) q = -q;
      part.rotation.sum += q * weight;
      part.rotation.weight += weight;
    }
    if (!curve.scale.empty()) {
      part.scale.sum += AnimationClip::sample(curve.scale, clipTime) * weight;
      part.scale.weight += weight;
    }
  }
}

namespace {

// Divides out a total weight of 1 or more, else fills the gap from the base. A sample of 4 at
// weight 0.25 over base 8 gives 1 + 6 = 7; samples 2 and 6 at weight 1 each give 8 / 2 = 4.
vec3 mixed(const vec3& sum, float weight, const vec3& base) {
  if (weight >= 1.0f) return sum / weight;
  return sum + base * (1.0f - weight);
}

quat mixed(quat sum, float weight, quat base) {
  if (weight < 1.0f) {
    if (glm::dot(sum, base) < 0.0f) base = -base;
    sum += base * (1.0f - weight);
  }
  // A sum of weighted quaternions is rarely of unit length, so it is normalised whatever the
  // weight; a zero sum falls back to the base instead of dividing by zero.
  const float length = glm::length(sum);
  return length > 0.0f ? sum / length : base;
}

}  // namespace

void PoseBlender::apply(Base base, float layerWeight) {
  layerWeight = std::clamp(layerWeight, 0.0f, 1.0f);
  for (int index : touched_) {
    Part& part = parts_[std::size_t(index)];
    Transform* transform = part.transform.get();
    if (!transform) continue;
    // With the current pose as base, each layer reads what earlier ones wrote, so the order of
    // apply() calls matters. From rest position 0, a sample of 10 at weight 0.5 mixes to 5, and a
    // layer weight of 0.5 then writes 2.5. Channels without samples are not written.
    const bool rest = base == Base::Rest;
    if (part.position.weight > 0.0f) {
      const vec3 from = rest ? part.restPosition : transform->localPosition();
      const vec3 to = mixed(part.position.sum, part.position.weight, from);
      transform->setLocalPosition(glm::mix(from, to, layerWeight));
    }
    if (part.rotation.weight > 0.0f) {
      const quat from = rest ? part.restRotation : transform->localRotation();
      const quat to = mixed(part.rotation.sum, part.rotation.weight, from);
      transform->setLocalRotation(layerWeight >= 1.0f ? to : lerpRotation(from, to, layerWeight));
    }
    if (part.scale.weight > 0.0f) {
      const vec3 from = rest ? part.restScale : transform->localScale();
      const vec3 to = mixed(part.scale.sum, part.scale.weight, from);
      transform->setLocalScale(glm::mix(from, to, layerWeight));
    }
  }
}

}  // namespace engine
