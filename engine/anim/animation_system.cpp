/*
 * Keeps plain pointers to the enabled players and animators and advances them once per frame,
 * players first. While posing, they may call holdUntilDrawn to record a part's pose before
 * changing it for the picture; endFrame then writes those poses back and empties the list. An
 * object must be removed before it is destroyed, since nothing here checks the pointers.
 */
#include "anim/animation_system.h"

#include <algorithm>

#include "anim/animation.h"
#include "anim/animator.h"
#include "core/engine.h"

namespace engine {

AnimationSystem& AnimationSystem::of(Engine& engine) {
  if (AnimationSystem* existing = engine.system<AnimationSystem>()) return *existing;
  return engine.addSystem<AnimationSystem>();
}

void AnimationSystem::add(Animation& animation) {
  if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end()) {
    animations_.push_back(&animation);
  }
}

void AnimationSystem::remove(Animation& animation) {
  std::erase(animations_, &animation);
}

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
    animators_.push_back(&animator);
  }
}

void AnimationSystem::remove(Animator& animator) {
  std::erase(animators_, &animator);
}

void AnimationSystem::animate(double scaledDelta) {
  // Advancing poses transforms only and calls back into no component, so the lists cannot
  // change during these walks.
  for (Animation* animation : animations_) animation->advance(scaledDelta);
  for (Animator* animator : animators_) animator->advance(scaledDelta);
}

}  // namespace engine

namespace engine {

void AnimationSystem::holdUntilDrawn(Transform& part) {
  held_.push_back(
      {Ref<Transform>(&part), part.localPosition(), part.localRotation(), part.localScale()});
}

void AnimationSystem::endFrame() {
  // Newest first matters if a part was held twice: held at pose A, then at B, it gets B back and
  // then A, its earliest pose.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    Transform* part = it->part.get();
    if (!part) continue;
    part->setLocalPosition(it->position);
    part->setLocalRotation(it->rotation);
    part->setLocalScale(it->scale);
  }
  held_.clear();
}

}  // namespace engine
