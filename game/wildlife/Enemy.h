#pragma once

#include <cstdint>
#include <string>

#include "anim/animation.h"
#include "core/component.h"
#include "core/ref.h"
#include "core/transform.h"
#include "physics/character_controller.h"

namespace game {

// Class representing an animal that roams the hunting ground. Every 100 to 499 frames it
// picks a goal within 200 m of the world origin and decides to run there or to stand; it
// turns smoothly towards the goal, eases its run direction after it, plays its run or idle
// clip and walks through its character controller, with a simple gravity that keeps
// pressing down once the animal has left the ground. Decisions are counted in frames, so
// their rhythm follows the frame rate: that is the animals' feel.
class Enemy final : public engine::Behaviour {
  ENGINE_COMPONENT(Enemy)

  // Gravity scale.
  float GravityMult = 1.0f;
  // How fast the run direction follows the wanted one, per second.
  float Slip = 10.0f;
  // Vertical speed factor, gathered while airborne and never reset on landing.
  float fallvelocity = 0.0f;
  // Current run direction; its vertical part is replaced by fallvelocity every frame.
  engine::vec3 moveDirection{0.0f};
  // The object whose legacy animation plays the clips; this object when not set.
  engine::Ref<engine::Transform> Myself;
  // Movement speed, metres per second.
  float Speed = 3.0f;
  // The current goal.
  engine::vec3 targetPosition{0.0f};
  // Frames left until the next decision.
  std::int32_t timethink = 0;
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  // 0 runs to the goal, 1 stands idle.
  std::int32_t state = 0;
  // Moves the animal with collisions; found before the first frame.
  engine::Ref<engine::CharacterController> characterController;
  // Length of the ground probe, metres.
  float DistanceToGround = 0.1f;
  // Result of the latest ground check.
  bool isGrounded = false;

  // Whether the animal stands on something: the controller's ground contact, or a short
  // ray straight down from the middle of its collider.
  bool GroundChecking();

 protected:
  void onStart() override;
  void update() override;

 private:
  // Takes the next decision: a new goal, how long to keep it and whether to run.
  void decide();
  // The animation component of Myself, or nullptr.
  engine::Animation* clips();

  engine::Ref<engine::Transform> clipsOf_;
  engine::Ref<engine::Animation> clips_;
};

}  // namespace game
