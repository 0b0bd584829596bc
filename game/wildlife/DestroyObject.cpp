/*
 * Removal is scheduled even when the body has no Animation or lacks the dying clip.
 */
#include "wildlife/DestroyObject.h"

#include "anim/animation_state.h"
#include "core/engine.h"

namespace game {

void DestroyObject::onStart() {
  anim = getComponent<engine::Animation>();
  if (anim && anim->hasClip("deer_died")) anim->state("deer_died")->setSpeed(animationSpeed);
  engine::destroy(gameObject(), kLifetime);
}

}  // namespace game
