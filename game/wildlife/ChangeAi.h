#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/transform.h"
#include "nav/nav_mesh_agent.h"

namespace game {

// Class representing the moment a passive animal turns on the hunter: on the first frame
// the player (the object tagged "Player", looked up every frame) comes within
// `max_followdistance`, it wakes the animal's navigation agent and replaces the animal by a
// copy of its aggressive template, which then chases on its own.
class ChangeAi final : public engine::Behaviour {
  ENGINE_COMPONENT(ChangeAi)

  // Enabled just before the swap; this object's, found before the first frame.
  engine::Ref<engine::NavMeshAgent> navAgent;
  // The player rig.
  engine::Ref<engine::Transform> Target;
  // Latest distance to the player, metres.
  float distance = 0.0f;
  // The aggressive animal that replaces this one.
  engine::Ref<engine::GameObject> AggrasiveModel;
  // Reach, metres.
  float max_followdistance = 25.0f;

  // Puts a copy of the aggressive template where this animal stands and removes this one
  // at the end of the frame.
  void InstiateAggrasiveAnimal();

 protected:
  void onStart() override;
  void update() override;

 private:
  // The player's transform, or nullptr when the scene has no player.
  static engine::Transform* findPlayer();
};

}  // namespace game
