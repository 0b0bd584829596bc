#include "content/WildlifeBuilder.h"

#include <algorithm>
#include <map>
#include <string>

#include "anim/animation.h"
#include "anim/animator.h"
#include "anim/animator_controller.h"
#include "audio/audio_source.h"
#include "content/AnimalBuilder.h"
#include "content/AnimalClips.h"
#include "content/BodyPlan.h"
#include "content/SoundBank.h"
#include "nav/nav_mesh_agent.h"
#include "physics/capsule_collider.h"
#include "physics/character_controller.h"
#include "state/Layers.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/DamageManager.h"
#include "wildlife/Enemy.h"
#include "wildlife/PrisonDogcontroller.h"
#include "wildlife/damageGiver.h"

namespace game {

namespace {

using engine::AnimatorController;
using engine::ConditionMode;
using engine::GameObject;
using engine::vec3;

// The upright capsule an animal of this kind moves as: as wide as its flanks (within
// reason) and as tall as its back.
void sizeMover(engine::CharacterController& mover, const AnimalKind& kind) {
  const float radius = std::clamp(kind.width * 0.5f, 0.15f, 1.2f);
  const float height = std::max(kind.height * 1.1f, radius * 2.0f + 0.1f);
  mover.setRadius(radius);
  mover.setHeight(height);
  mover.setCenter({0.0f, height * 0.5f, 0.0f});
  mover.setStepOffset(std::min(0.4f, height * 0.3f));
}

// Idle while standing, Run while the agent moves, Attack on its trigger and back again; a
// "Hit" trigger plays the flinch over all of them on a layer of its own.
engine::AnimatorControllerPtr chaseController(const AnimalKind& kind) {
  static std::map<std::string, engine::AnimatorControllerPtr> built;
  auto& slot = built[BodyPlan::keyOf(kind)];
  if (slot) return slot;
  const AnimalClips& clips = AnimalClips::of(kind);
  auto controller = std::make_shared<AnimatorController>();
  controller->addParameter("speed", engine::ParameterType::Float);
  controller->addParameter("Attack", engine::ParameterType::Trigger);
  AnimatorController::Layer& layer = controller->addLayer("Base");
  layer.states.push_back({"Idle", clips.idle, 1.0f});
  layer.states.push_back({"Run", clips.run, 1.0f});
  layer.states.push_back({"Attack", clips.attack, 1.0f});
  layer.defaultState = "Idle";
  layer.transitions.push_back(
      {"Idle", "Run", {{"speed", ConditionMode::Greater, 0.1f}}, std::nullopt, 0.2f});
  layer.transitions.push_back(
      {"Run", "Idle", {{"speed", ConditionMode::Less, 0.1f}}, std::nullopt, 0.2f});
  layer.transitions.push_back(
      {"", "Attack", {{"Attack", ConditionMode::Trigger, 0.0f}}, std::nullopt, 0.1f});
  layer.transitions.push_back({"Attack", "Idle", {}, 1.0f, 0.2f});
  controller->addParameter("Hit", engine::ParameterType::Trigger);
  AnimatorController::Layer& hit = controller->addLayer("Hit");
  hit.states.push_back({"None", nullptr, 1.0f});
  hit.states.push_back({"Flinch", clips.flinch, 1.0f});
  hit.defaultState = "None";
  hit.drawnOnly = true;
  hit.transitions.push_back(
      {"", "Flinch", {{"Hit", ConditionMode::Trigger, 0.0f}}, std::nullopt, 0.05f});
  hit.transitions.push_back({"Flinch", "None", {}, 1.0f, 0.1f});
  slot = controller;
  return slot;
}

// The bite: a capsule along the animal's heading from its chest to past its jaws, long
// enough to reach a player standing at the bite reach, shut until an attack opens it.
engine::CapsuleCollider* addBite(engine::Engine& engine, GameObject& root) {
  vec3 jaw(0.0f, 1.0f, 1.0f);
  if (engine::Transform* head = root.transform()->find("Head")) {
    jaw = root.transform()->inverseTransformPoint(head->position());
  }
  const float radius = 0.6f;
  const float front = std::max(jaw.z + radius, WildlifeBuilder::kBiteReach + 0.6f);
  const float back = std::max(0.2f, front - 2.4f);
  GameObject* bite = engine.createObject("Bite", root.transform());
  bite->setLayer(Layers::kIgnoreRays);
  // Low enough to reach the player's capsule whatever the animal's size.
  bite->transform()->setLocalPosition({0.0f, std::clamp(jaw.y, 0.5f, 1.5f), 0.0f});
  auto* capsule = bite->addComponent<engine::CapsuleCollider>();
  capsule->setTrigger(true);
  capsule->setDirection(2);
  capsule->setRadius(radius);
  capsule->setHeight(front - back + radius * 2.0f);
  capsule->setCenter({0.0f, 0.0f, (front + back) * 0.5f});
  capsule->setEnabled(false);
  bite->addComponent<damageGiver>();
  return capsule;
}

}  // namespace

void WildlifeBuilder::setHitPoints(GameObject& animal, int hp) {
  if (auto* health = animal.getComponent<DamageManager>()) health->hp = hp;
}

void WildlifeBuilder::addRoaming(GameObject& animal, const AnimalKind& kind, float speed) {
  animal.setLayer(Layers::kIgnoreRays);
  sizeMover(*animal.addComponent<engine::CharacterController>(), kind);
  animal.addComponent<Enemy>()->Speed = speed;
}

GameObject* WildlifeBuilder::buildAggressiveTemplate(engine::Engine& engine, const AnimalKind& kind,
                                                     engine::Transform* parent,
                                                     const std::vector<GameObject*>& deadBodies,
                                                     float speed, float reach) {
  GameObject* root = AnimalBuilder::buildTemplate(engine, kind, parent, deadBodies);
  root->setLayer(Layers::kIgnoreRays);
  // The animator drives the clips now; the roaming animal's legacy player stays silent.
  if (auto* legacy = root->getComponent<engine::Animation>()) legacy->setEnabled(false);
  root->addComponent<engine::Animator>(chaseController(kind));
  // Not moved by itself (the agent moves the animal): fail zones and the hunter's own
  // capsule meet the animal through it.
  sizeMover(*root->addComponent<engine::CharacterController>(), kind);

  auto* agent = root->addComponent<engine::NavMeshAgent>();
  agent->setSpeed(speed);
  agent->setAcceleration(speed * 4.0f);
  agent->setAngularSpeed(540.0f);
  agent->setRadius(std::clamp(kind.width * 0.5f, 0.2f, 1.0f));
  agent->setHeight(std::max(kind.height, 0.5f));
  agent->setStoppingDistance(kBiteReach);
  agent->setEnabled(false);

  auto* chase = root->addComponent<PrisonDogcontroller>();
  chase->navstopdistance = kBiteReach;
  chase->max_followdistance = reach;
  chase->punchRate = kind.punchRate;
  chase->enemycol = addBite(engine, *root);
  const SoundBank& sounds = SoundBank::get();
  chase->barksound = sounds.clip("attack_bark_loop");
  chase->attacksound = sounds.animalCall(kind.name);
  return root;
}

void WildlifeBuilder::addChangeAi(GameObject& animal, GameObject& aggressive, float reach) {
  auto* turn = animal.addComponent<ChangeAi>();
  turn->AggrasiveModel = &aggressive;
  turn->max_followdistance = reach;
}

}  // namespace game
