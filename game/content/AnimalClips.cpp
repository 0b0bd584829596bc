#include "content/AnimalClips.h"

#include <cmath>
#include <map>
#include <string>

#include "content/AnimalBuilder.h"
#include "core/transform.h"

namespace game {

namespace {

using engine::AnimationClip;
using engine::PartCurve;
using engine::RotationKey;
using engine::VectorKey;
using engine::WrapMode;

constexpr int kSwingKeys = 8;

engine::quat pitch(float degrees) {
  return engine::eulerToQuat({degrees, 0, 0});
}

// A part swinging back and forth about x: `amplitude` degrees, `phase` of a full cycle.
PartCurve swing(const std::string& part, float length, float amplitude, float phase,
                float rest = 0.0f) {
  PartCurve curve{part, {}, {}, {}};
  for (int k = 0; k <= kSwingKeys; ++k) {
    const float t = length * float(k) / float(kSwingKeys);
    const float angle =
        rest + amplitude * std::sin(2.0f * 3.14159265f * (float(k) / kSwingKeys + phase));
    curve.rotation.push_back({t, pitch(angle)});
  }
  return curve;
}

// The legs and arms of a plan with their phase in the gait.
std::vector<std::pair<std::string, float>> limbs(const AnimalKind& kind) {
  if (kind.plan == "quadruped")
    return {{"LegFL", 0.0f}, {"LegBR", 0.0f}, {"LegFR", 0.5f}, {"LegBL", 0.5f}};
  if (kind.plan == "ape") return {{"ArmL", 0.0f}, {"LegBR", 0.0f}, {"ArmR", 0.5f}, {"LegBL", 0.5f}};
  if (kind.plan == "biped") return {{"LegBL", 0.0f}, {"LegBR", 0.5f}};
  return {};
}

// Four-legged animals and the dinosaurs carry a tail that swishes (a snake's is its body).
bool hasTail(const AnimalKind& kind) {
  return kind.plan == "quadruped" || kind.plan == "biped";
}

// The tail swishing side to side about its rest turn: `amplitude` degrees, `phase` of a cycle.
PartCurve wag(const AnimalKind& kind, float length, float amplitude, float phase) {
  PartCurve curve{"Tail", {}, {}, {}};
  const float rest = AnimalBuilder::tailPitch(kind);
  for (int k = 0; k <= kSwingKeys; ++k) {
    const float t = length * float(k) / float(kSwingKeys);
    const float yaw = amplitude * std::sin(2.0f * 3.14159265f * (float(k) / kSwingKeys + phase));
    curve.rotation.push_back({t, engine::eulerToQuat({rest, yaw, 0})});
  }
  return curve;
}

engine::AnimationClipPtr gait(const AnimalKind& kind, const char* name, float cycle,
                              float amplitude) {
  auto clip = std::make_shared<AnimationClip>(name, cycle, WrapMode::Loop);
  for (const auto& [part, phase] : limbs(kind))
    clip->addCurve(swing(part, cycle, amplitude, phase));
  if (kind.plan == "snake") {
    // A snake moves by waving its body and tail side to side.
    PartCurve tail{"Tail", {}, {}, {}};
    for (int k = 0; k <= kSwingKeys; ++k) {
      const float t = cycle * float(k) / kSwingKeys;
      tail.rotation.push_back(
          {t, engine::eulerToQuat({-90, 25.0f * std::sin(6.2831853f * k / kSwingKeys), 0})});
    }
    clip->addCurve(std::move(tail));
  } else if (hasTail(kind)) {
    clip->addCurve(wag(kind, cycle, amplitude * 0.4f, 0.25f));
  }
  clip->addCurve(swing("Head", cycle, amplitude * 0.15f, 0.25f));
  return clip;
}

engine::AnimationClipPtr idle(const AnimalKind& kind) {
  auto clip = std::make_shared<AnimationClip>("Idle", 3.0f, WrapMode::Loop);
  PartCurve head{"Head", {}, {}, {}};
  for (float t : {0.0f, 0.75f, 1.5f, 2.25f, 3.0f}) {
    const float yaw = t == 0.75f ? 20.0f : (t == 2.25f ? -20.0f : 0.0f);
    head.rotation.push_back({t, engine::eulerToQuat({0, yaw, 0})});
  }
  clip->addCurve(std::move(head));
  // Breathing: the body swells a little.
  PartCurve body{"Body", {}, {}, {}};
  body.scale = {{0.0f, engine::vec3(1.0f)},
                {1.5f, engine::vec3(1.03f, 1.05f, 1.0f)},
                {3.0f, engine::vec3(1.0f)}};
  clip->addCurve(std::move(body));
  // A lazy swish of the tail while it stands.
  if (hasTail(kind)) clip->addCurve(wag(kind, 3.0f, 12.0f, 0.0f));
  return clip;
}

engine::AnimationClipPtr dying(const AnimalKind& kind, engine::vec3 fall) {
  // The model pivots about its feet and settles on the ground, held there.
  auto clip = std::make_shared<AnimationClip>("deer_died", 1.2f, WrapMode::ClampForever);
  PartCurve model{"Model", {}, {}, {}};
  model.rotation = {{0.0f, engine::quat(1, 0, 0, 0)},
                    {0.5f, engine::eulerToQuat(fall * 0.7f)},
                    {0.9f, engine::eulerToQuat(fall)},
                    {1.2f, engine::eulerToQuat(fall)}};
  const float sink = -kind.width * 0.25f;
  model.position = {{0.0f, engine::vec3(0.0f)},
                    {0.9f, engine::vec3(0, sink, 0)},
                    {1.2f, engine::vec3(0, sink, 0)}};
  clip->addCurve(std::move(model));
  return clip;
}

AnimalClips build(const AnimalKind& kind) {
  AnimalClips clips;
  // Stride lengths grow with size: one gait cycle covers about 1.5 body lengths running.
  const float runCycle =
      std::clamp(1.5f * kind.length / std::max(kind.runSpeed, 0.1f), 0.25f, 1.2f);
  const float walkCycle =
      std::clamp(0.8f * kind.length / std::max(kind.walkSpeed, 0.1f), 0.6f, 2.5f);
  clips.idle = idle(kind);
  clips.walk = gait(kind, "Walk", walkCycle, 18.0f);
  clips.run = gait(kind, "Run", runCycle, 38.0f);
  clips.died = dying(kind, {0, 0, 90});
  clips.diedRight = dying(kind, {0, 0, -90});
  clips.diedForward = dying(kind, {70, 0, 8});
  return clips;
}

}  // namespace

// The cache is deliberately kept across the statics reset: clips depend on the kind alone.
const AnimalClips& AnimalClips::of(const AnimalKind& kind) {
  static std::map<std::string, AnimalClips> built;
  auto it = built.find(kind.id);
  if (it == built.end()) it = built.emplace(kind.id, build(kind)).first;
  return it->second;
}

const engine::AnimationClipPtr& AnimalClips::diedFor(int deathIndex) const {
  switch (deathIndex) {
    case 1:
      return diedRight;
    case 2:
      return diedForward;
    default:
      return died;
  }
}

}  // namespace game
