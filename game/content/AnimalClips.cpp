#include "content/AnimalClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/BodyPlan.h"
#include "core/transform.h"

namespace game {

namespace {

using engine::AnimationClip;
using engine::PartCurve;
using engine::vec3;
using engine::WrapMode;

constexpr int kKeys = 12;
constexpr float kTurn = 6.2831853f;

engine::quat euler(vec3 degrees) {
  return engine::eulerToQuat(degrees);
}

// A looping turn of one bone, sampled over the cycle: `angles(s)` gives its euler angles
// (degrees) at share s of the cycle.
PartCurve turning(const std::string& bone, float length, const std::function<vec3(float)>& angles) {
  PartCurve curve{bone, {}, {}, {}};
  for (int k = 0; k <= kKeys; ++k) {
    const float s = float(k) / float(kKeys);
    curve.rotation.push_back({length * s, euler(angles(s))});
  }
  return curve;
}

// The bone's rest place in its parent's space.
vec3 restOf(const BodyPlan& plan, const std::string& bone) {
  const int i = plan.boneIndex(bone);
  if (i < 0) return vec3(0.0f);
  const BodyBone& b = plan.bones[std::size_t(i)];
  return b.parent < 0 ? b.joint : b.joint - plan.bones[std::size_t(b.parent)].joint;
}

void addIfBone(AnimationClip& clip, const BodyPlan& plan, PartCurve curve) {
  if (plan.boneIndex(curve.part) >= 0 || curve.part == "Model") clip.addCurve(std::move(curve));
}

// The tail swishing side to side, each bone a little behind the one before it.
void swish(AnimationClip& clip, const BodyPlan& plan, float length, float degrees, float lift) {
  for (std::size_t i = 0; i < plan.tail.size(); ++i) {
    const float lag = 0.12f * float(i);
    addIfBone(clip, plan, turning(plan.tail[i], length, [=](float s) {
                return vec3(lift, degrees * std::sin(kTurn * (s - lag)), 0.0f);
              }));
  }
}

engine::AnimationClipPtr idle(const AnimalKind& kind, const BodyPlan& plan) {
  const float length = 4.0f;
  auto clip = std::make_shared<AnimationClip>("Idle", length, WrapMode::Loop);
  // A look to one side, then the other, the neck turning with the head.
  const auto look = [](float s, float degrees) {
    return degrees * std::sin(kTurn * s) * std::min(1.0f, 2.5f * std::abs(std::sin(kTurn * s)));
  };
  addIfBone(*clip, plan, turning(plan.headBone, length, [&](float s) {
    return vec3(4.0f * std::sin(kTurn * 2.0f * s), look(s, 22.0f), 0.0f);
  }));
  for (const char* neck : {"Neck", "Neck2"}) {
    addIfBone(*clip, plan,
              turning(neck, length, [&](float s) { return vec3(0.0f, look(s, 10.0f), 0.0f); }));
  }
  // Breathing: the chest swells twice a cycle.
  PartCurve chest{"Chest", {}, {}, {}};
  for (int k = 0; k <= kKeys; ++k) {
    const float s = float(k) / float(kKeys);
    const float breath = 0.5f - 0.5f * std::cos(kTurn * 2.0f * s);
    chest.scale.push_back({length * s, vec3(1.0f + 0.03f * breath, 1.0f + 0.05f * breath, 1.0f)});
  }
  addIfBone(*clip, plan, std::move(chest));
  // An ear flicks now and then.
  for (const char* ear : {"EarL", "EarR"}) {
    const float at = ear[3] == 'L' ? 0.3f : 0.75f;
    addIfBone(*clip, plan, turning(ear, length, [=](float s) {
      const float flick = std::max(0.0f, 1.0f - std::abs(s - at) * 25.0f);
      return vec3(-20.0f * flick, 0.0f, (ear[3] == 'L' ? 1.0f : -1.0f) * 15.0f * flick);
    }));
  }
  swish(*clip, plan, length, 12.0f, 0.0f);
  if (kind.plan == "ape") {
    addIfBone(*clip, plan, turning("Torso", length, [](float s) {
      return vec3(2.0f * std::sin(kTurn * 2.0f * s), 0.0f, 0.0f);
    }));
  }
  return clip;
}

// The plan's gait: legs swinging about the hip and bending at the knee as they come forward,
// the body rising over each stride, head and tail following.
engine::AnimationClipPtr gait(const AnimalKind& kind, const BodyPlan& plan, const char* name,
                              float cycle, float swing, bool running) {
  auto clip = std::make_shared<AnimationClip>(name, cycle, WrapMode::Loop);
  // A gallop sets the legs of a pair almost together; a walk and a trot cross them.
  const bool gallop = running && kind.plan == "quadruped";
  for (const BodyPlan::Limb& limb : plan.limbs) {
    float phase = limb.phase;
    if (gallop) phase = (limb.hind ? 0.5f : 0.0f) + (limb.upper.back() == 'L' ? 0.0f : 0.1f);
    addIfBone(*clip, plan, turning(limb.upper, cycle, [=](float s) {
      return vec3(swing * std::sin(kTurn * (s + phase)), 0.0f, 0.0f);
    }));
    if (limb.lower.empty()) continue;
    const float bend = swing * (limb.hind ? 1.1f : 1.4f);
    addIfBone(*clip, plan, turning(limb.lower, cycle, [=](float s) {
      // The foot lifts while the leg swings forward (its angle falling).
      const float forward = std::max(0.0f, -std::cos(kTurn * (s + phase)));
      return vec3(bend * forward, 0.0f, 0.0f);
    }));
  }
  // The body rises and falls twice a stride (once in a gallop) and rocks with it.
  const vec3 rest = restOf(plan, "Body");
  const float bob = kind.height * (running ? 0.04f : 0.015f);
  PartCurve body{"Body", {}, {}, {}};
  for (int k = 0; k <= kKeys; ++k) {
    const float s = float(k) / float(kKeys);
    const float wave = std::sin(kTurn * (gallop ? 1.0f : 2.0f) * s);
    body.position.push_back({cycle * s, rest + vec3(0.0f, bob * wave, 0.0f)});
    const float rock = gallop ? 6.0f * std::cos(kTurn * s) : 0.0f;
    const float roll = kind.plan == "ape" || kind.plan == "biped" ? 4.0f * std::sin(kTurn * s)
                                                                  : 1.5f * std::sin(kTurn * s);
    body.rotation.push_back({cycle * s, euler({rock, 0.0f, roll})});
  }
  if (kind.plan != "snake") clip->addCurve(std::move(body));
  addIfBone(*clip, plan, turning(plan.headBone, cycle, [=](float s) {
    return vec3(swing * 0.12f * std::sin(kTurn * 2.0f * s), 0.0f, 0.0f);
  }));
  if (kind.plan == "snake") {
    // A snake moves by waving its body side to side, the wave running to the tail.
    for (const char* bone : {"Body", "Chest", "Neck", "Tail"}) {
      const float lag = bone[0] == 'T' ? 0.3f : (bone[0] == 'N' ? 0.15f : 0.0f);
      addIfBone(*clip, plan, turning(bone, cycle, [=](float s) {
        return vec3(0.0f, 14.0f * std::sin(kTurn * (s - lag)), 0.0f);
      }));
    }
  } else {
    swish(*clip, plan, cycle, swing * 0.35f, running ? -12.0f : 0.0f);
  }
  if (kind.plan == "ape") {
    addIfBone(*clip, plan, turning("Torso", cycle, [=](float s) {
      return vec3(0.0f, 6.0f * std::sin(kTurn * s), 0.0f);
    }));
  }
  return clip;
}

// The attack: a snake strikes forward from its coil, an ape rears and swings its arms, a
// dinosaur lunges with its jaws open, and a four-legged animal lunges and swipes.
engine::AnimationClipPtr attack(const AnimalKind& kind, const BodyPlan& plan) {
  const float length = 0.8f;
  auto clip = std::make_shared<AnimationClip>("Attack", length, WrapMode::Once);
  const auto pulse = [](float s, float peak) {
    return std::max(0.0f, 1.0f - std::abs(s - peak) / 0.3f);
  };
  addIfBone(*clip, plan, turning(plan.headBone, length, [&](float s) {
    return vec3(30.0f * pulse(s, 0.35f) - 15.0f * pulse(s, 0.65f), 0.0f, 0.0f);
  }));
  addIfBone(*clip, plan,
            turning("Jaw", length, [&](float s) { return vec3(35.0f * pulse(s, 0.45f), 0, 0); }));
  if (kind.plan == "snake") {
    addIfBone(*clip, plan, turning("Neck", length, [&](float s) {
      return vec3(45.0f * pulse(s, 0.4f), 0.0f, 0.0f);
    }));
  } else if (kind.plan == "ape") {
    addIfBone(*clip, plan, turning("Torso", length, [&](float s) {
      return vec3(-35.0f * pulse(s, 0.4f), 0.0f, 0.0f);
    }));
    for (const char* arm : {"ArmL", "ArmR"}) {
      addIfBone(*clip, plan, turning(arm, length, [&](float s) {
        return vec3(-80.0f * pulse(s, 0.45f), 0.0f, 0.0f);
      }));
    }
  } else if (kind.plan == "quadruped") {
    addIfBone(*clip, plan, turning("LegFL", length, [&](float s) {
      return vec3(-60.0f * pulse(s, 0.4f), 0.0f, 0.0f);
    }));
  }
  PartCurve model{"Model", {}, {}, {}};
  const float lean = kind.length * 0.12f;
  model.position = {{0.0f, vec3(0.0f)}, {0.4f * length, vec3(0, 0, lean)}, {length, vec3(0.0f)}};
  clip->addCurve(std::move(model));
  return clip;
}

// The jerk of a hit: the body flinches away and the head snaps up.
engine::AnimationClipPtr flinch(const BodyPlan& plan) {
  const float length = 0.4f;
  auto clip = std::make_shared<AnimationClip>("Flinch", length, WrapMode::Once);
  const auto jerk = [](float s) {
    return std::max(0.0f, 1.0f - s * 2.5f) * std::min(1.0f, s * 8.0f);
  };
  addIfBone(*clip, plan, turning(plan.torsoBone, length, [&](float s) {
    return vec3(-6.0f * jerk(s), 0.0f, 10.0f * jerk(s));
  }));
  addIfBone(*clip, plan, turning(plan.headBone, length, [&](float s) {
    return vec3(-25.0f * jerk(s), 10.0f * jerk(s), 0.0f);
  }));
  return clip;
}

// The death: the model rolls or pitches about its feet onto the ground, resting on its
// flank, the legs go slack and the head drops; a snake's raised neck falls forward.
engine::AnimationClipPtr dying(const AnimalKind& kind, const BodyPlan& plan, vec3 fall) {
  const float length = 1.2f;
  auto clip = std::make_shared<AnimationClip>("deer_died", length, WrapMode::ClampForever);
  const auto settle = [](float s) { return std::min(1.0f, s / 0.75f); };
  if (kind.plan == "snake") {
    addIfBone(*clip, plan, turning("Neck", length, [&](float s) {
      return vec3(80.0f * settle(s), 0.0f, fall.z * 0.2f * settle(s));
    }));
    addIfBone(*clip, plan,
              turning("Neck2", length, [&](float s) { return vec3(10.0f * settle(s), 0, 0); }));
    return clip;
  }
  PartCurve model{"Model", {}, {}, {}};
  model.rotation = {{0.0f, engine::quat(1, 0, 0, 0)},
                    {0.5f, euler(fall * 0.7f)},
                    {0.9f, euler(fall)},
                    {length, euler(fall)}};
  // Lying on its side the flank rests on the ground; forward, the chest does.
  const float lift = std::abs(fall.z) > 45.0f ? kind.width * 0.42f : -kind.width * 0.25f;
  model.position = {{0.0f, vec3(0.0f)}, {0.9f, vec3(0, lift, 0)}, {length, vec3(0, lift, 0)}};
  clip->addCurve(std::move(model));
  for (const BodyPlan::Limb& limb : plan.limbs) {
    const float splay = limb.hind ? 25.0f : -25.0f;
    addIfBone(*clip, plan, turning(limb.upper, length, [&](float s) {
      return vec3(splay * settle(s), 0.0f, 0.0f);
    }));
    if (!limb.lower.empty()) {
      addIfBone(*clip, plan, turning(limb.lower, length, [&](float s) {
        return vec3(20.0f * settle(s), 0.0f, 0.0f);
      }));
    }
  }
  addIfBone(*clip, plan, turning(plan.headBone, length, [&](float s) {
    return vec3(25.0f * settle(s), 0.0f, 0.0f);
  }));
  return clip;
}

AnimalClips build(const AnimalKind& kind) {
  const BodyPlan& plan = BodyPlan::of(kind);
  AnimalClips clips;
  // Stride lengths grow with size: one gait cycle covers about 1.5 body lengths running.
  const float runCycle =
      std::clamp(1.5f * kind.length / std::max(kind.runSpeed, 0.1f), 0.25f, 1.2f);
  const float walkCycle =
      std::clamp(0.8f * kind.length / std::max(kind.walkSpeed, 0.1f), 0.6f, 2.5f);
  clips.idle = idle(kind, plan);
  clips.walk = gait(kind, plan, "Walk", walkCycle, 18.0f, false);
  clips.run = gait(kind, plan, "Run", runCycle, 34.0f, true);
  clips.attack = attack(kind, plan);
  clips.flinch = flinch(plan);
  clips.died = dying(kind, plan, {0, 0, 90});
  clips.diedRight = dying(kind, plan, {0, 0, -90});
  clips.diedForward = dying(kind, plan, {70, 0, 8});
  return clips;
}

}  // namespace

// The cache is deliberately kept across the statics reset: clips depend on the kind alone.
const AnimalClips& AnimalClips::of(const AnimalKind& kind) {
  static std::map<std::string, AnimalClips> built;
  const std::string key = BodyPlan::keyOf(kind);
  auto it = built.find(key);
  if (it == built.end()) it = built.emplace(key, build(kind)).first;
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
