#pragma once

#include "anim/animation.h"
#include "core/component.h"
#include "core/ref.h"

namespace game {

// Class representing the short life of a dead body: it plays the body's dying clip at the
// speed the scene sets and removes the body after 5 s of game time.
class DestroyObject final : public engine::Behaviour {
  ENGINE_COMPONENT(DestroyObject)

  // Seconds of game time a dead body stays.
  static constexpr double kLifetime = 5.0;

  // The body's clip player, found before the first frame.
  engine::Ref<engine::Animation> anim;
  // Playback speed of the dying clip "deer_died".
  float animationSpeed = 1.0f;

 protected:
  void onStart() override;
};

}  // namespace game
