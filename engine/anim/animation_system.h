#pragma once

#include <vector>

#include "core/system.h"

namespace engine {

class Engine;
class Animation;
class Animator;

// Class representing the animation step of the frame: it advances every enabled clip
// player and animator by the scaled frame time, in the order they were enabled. Players
// and animators join when enabled and leave when disabled or destroyed.
class AnimationSystem final : public EngineSystem {
 public:
  // The engine's animation system, added on first use.
  static AnimationSystem& of(Engine& engine);

  void add(Animation& animation);
  void remove(Animation& animation);
  void add(Animator& animator);
  void remove(Animator& animator);
  std::size_t playerCount() const { return animations_.size(); }
  std::size_t animatorCount() const { return animators_.size(); }

  // Frame step 5: advances everything by `scaledDelta` seconds.
  void animate(double scaledDelta) override;

 private:
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
