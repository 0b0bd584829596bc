#pragma once

#include "anim/animation_clip.h"
#include "content/GameData.h"

namespace game {

// Class holding the clips of one kind of animal, made from its body plan once and shared by
// every model of that kind: "Idle" (breathing, a look round, ears and tail at rest), "Walk"
// and "Run" (the plan's gait: the legs swing and bend at the knee at a pace that fits the
// kind's speeds, the body rises and falls, the tail and head follow), "Attack" (a lunge, a
// strike or a charge), "Flinch" (the jerk of a hit) and the dying clip "deer_died", which
// lays the model down. Dead bodies fall to the left, to the right or forward, one way per
// death index.
struct AnimalClips {
  engine::AnimationClipPtr idle;
  engine::AnimationClipPtr walk;
  engine::AnimationClipPtr run;
  engine::AnimationClipPtr attack;
  engine::AnimationClipPtr flinch;
  engine::AnimationClipPtr died;
  engine::AnimationClipPtr diedRight;
  engine::AnimationClipPtr diedForward;

  // The clips of a kind (built on first use).
  static const AnimalClips& of(const AnimalKind& kind);
  // The dying clip of a dead body with this death index.
  const engine::AnimationClipPtr& diedFor(int deathIndex) const;
};

}  // namespace game
