#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"

namespace game {

// Class representing a simple smooth-follow camera: while following, it glides toward a
// point 3 units above its target in each fixed step. Disabling it stops the follow.
class camera_script : public engine::Behaviour {
  ENGINE_COMPONENT(camera_script)

  // What it follows.
  engine::Ref<engine::GameObject> Target;
  // Following is on.
  bool following_camera = false;

  // Starts following (for scene events).
  void following();

 protected:
  void fixedUpdate() override;
  void onDisable() override;
};

}  // namespace game
