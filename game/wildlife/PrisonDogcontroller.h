#pragma once

#include "anim/animator.h"
#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "nav/nav_mesh_agent.h"
#include "physics/capsule_collider.h"

namespace game {

// Class representing a charging animal. While the player is within `max_followdistance` it
// runs at the player with its navigation agent; within the agent's stopping distance it
// turns to face the player and attacks each time `rate` passes `punchRate`: the "Attack"
// trigger, the attack sound, and its attack collider open from 0.5 s to 1.5 s into the
// attack, with the bark loop between attacks. `rate` keeps its count while the player is
// out of reach, so an animal that comes back can strike at once.
class PrisonDogcontroller final : public engine::Behaviour {
  ENGINE_COMPONENT(PrisonDogcontroller)

  // Receives the float "speed" and the trigger "Attack"; this object's.
  engine::Ref<engine::Animator> animator;
  // Chases the player; this object's.
  engine::Ref<engine::NavMeshAgent> navAgent;
  // Bark loop and attack sound; this object's.
  engine::Ref<engine::AudioSource> audio;
  // The player, looked up every frame.
  engine::Ref<engine::GameObject> Target;
  // Latest distance to the player, metres.
  float distance = 0.0f;
  // Stops the chase.
  bool dead = false;
  // Stopping distance handed to the agent, and so the attack reach (metres).
  float navstopdistance = 2.0f;
  // Chase reach, metres.
  float max_followdistance = 25.0f;
  // The player is within attack reach this frame.
  bool canPunch = false;
  // An attack is due this frame.
  bool punch = false;
  // Seconds between attacks.
  float punchRate = 0.0f;
  // Seconds gathered towards the next attack.
  float rate = 0.0f;
  // The attack collider that carries damageGiver.
  engine::Ref<engine::CapsuleCollider> enemycol;
  engine::AudioClipPtr barksound;
  engine::AudioClipPtr attacksound;

  // Turns the animal about its vertical axis towards the player, smoothly.
  void UpdateRotation();
  // Opens the attack collider.
  void re_oncollider();
  // Closes the attack collider and goes back to the bark loop.
  void re_offcollider();

 protected:
  void onStart() override;
  void update() override;

 private:
  void attack();
};

}  // namespace game
