#pragma once

#include <vector>

#include "core/ref.h"
#include "core/system.h"
#include "core/transform.h"

namespace engine {

class Engine;
class Animation;
class Animator;

// Class representing the animation step of the frame: it advances every enabled clip
// player and animator by the scaled frame time, in the order they were enabled. Players
// and animators join when enabled and leave when disabled or destroyed. It also keeps the
// poses that are only for the picture: parts held with holdUntilDrawn() get their pose
// back at the end of the frame, after drawing.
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
  // Keeps `part`'s local pose as it is now and puts it back at the end of this frame, after
  // drawing, so a pose set on it after this call is drawn but never seen by the game's
  // steps (colliders riding the part stay where the clips below put them). Hold a part at
  // most once per frame, before changing it.
  void holdUntilDrawn(Transform& part);
  std::size_t heldCount() const { return held_.size(); }
  // Puts the held parts back, the latest held first.
  void endFrame() override;

 private:
  struct Held {
    Ref<Transform> part;
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale{1.0f};
  };
  std::vector<Held> held_;
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
