#include "content/AnimalBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "content/AnimalClips.h"
#include "content/BodyMesh.h"
#include "content/BodyPlan.h"
#include "content/HitFlash.h"
#include "content/SoundBank.h"
#include "content/ThermalLook.h"
#include "physics/box_collider.h"
#include "physics/sphere_collider.h"
#include "render/material.h"
#include "render/skinned_mesh_renderer.h"
#include "rifle/ZoneHitReceiver.h"
#include "state/Layers.h"
#include "wildlife/DamageManager.h"
#include "wildlife/FootPlacement.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::vec3;

// The zone's hit receiver, with the thud a bullet makes in flesh.
void addReceiver(GameObject& object, const char* zone) {
  if (ZoneHitReceiver* receiver = ZoneHitReceiver::addTo(object, zone)) {
    receiver->Sounds = {SoundBank::get().clip("impact_body")};
  }
}

// A hit zone: a box or sphere collider on `object` (offset by `center`), tagged as the zone,
// with the zone's hit receiver.
void boxZone(GameObject* object, const char* zone, vec3 size, vec3 center) {
  object->setTag(zone);
  auto* box = object->addComponent<engine::BoxCollider>();
  box->setSize(size);
  box->setCenter(center);
  addReceiver(*object, zone);
}
void sphereZone(GameObject* object, const char* zone, float radius) {
  object->setTag(zone);
  auto* sphere = object->addComponent<engine::SphereCollider>();
  sphere->setRadius(radius);
  addReceiver(*object, zone);
}

// An invisible zone of its own inside a bone (heart, lungs, brain).
GameObject* innerZone(engine::Engine& engine, const char* zone, Transform* bone, vec3 position) {
  GameObject* object = engine.createObject(zone, bone);
  object->setLayer(Layers::kAnimals);
  object->transform()->setLocalPosition(position);
  return object;
}

// The head's zones on its bone: the skull covers the face and jaw; the brain sits above
// and behind it, inside the drawn head, where a shot from the side or above reaches it first.
void addHeadZones(engine::Engine& engine, const BodyPlan& plan, GameObject* head) {
  const float size = plan.headSize;
  const vec3 centre =
      plan.headCenter - plan.bones[std::size_t(plan.boneIndex(plan.headBone))].joint;
  boxZone(head, "Head", {size * 1.5f, size * 1.2f, size * 1.4f},
          centre + vec3(0, -size * 0.2f, size * 0.1f));
  GameObject* brain =
      innerZone(engine, "Brain", head->transform(), centre + vec3(0, size * 0.6f, -size * 0.1f));
  sphereZone(brain, "Brain", size * 0.4f);
}

// The torso's zones on its bone: the body zone covers the belly and hindquarters, and the
// chest in front of it holds the lungs above the heart, so that a broadside shot at the
// chest strikes an organ first.
void addTorsoZones(engine::Engine& engine, const BodyPlan& plan, GameObject* torso) {
  const vec3 half = plan.torsoHalf;
  const vec3 centre =
      plan.torsoCenter - plan.bones[std::size_t(plan.boneIndex(plan.torsoBone))].joint;
  boxZone(torso, "Body", {half.x * 2.0f, half.y * 2.0f, half.z * 1.3f},
          centre + vec3(0, 0, -half.z * 0.35f));
  GameObject* lungs = innerZone(engine, "Lungs", torso->transform(),
                                centre + vec3(0, half.y * 0.35f, half.z * 0.65f));
  boxZone(lungs, "Lungs", {half.x * 1.9f, half.y * 1.3f, half.z * 0.7f}, vec3(0.0f));
  GameObject* heart = innerZone(engine, "Heart", torso->transform(),
                                centre + vec3(0, -half.y * 0.5f, half.z * 0.62f));
  sphereZone(heart, "Heart", std::min({half.x, half.y, half.z * 0.35f}) * 0.55f);
}

// The body's look: the coat is in the mesh's vertices, the material only carries the light.
std::shared_ptr<engine::Material> bodyMaterial(const AnimalKind& kind) {
  static std::map<std::string, std::shared_ptr<engine::Material>> byKind;
  auto& slot = byKind[kind.id];
  if (!slot) {
    slot = std::make_shared<engine::Material>("Animal");
    slot->setName(kind.id);
    slot->setColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
  return slot;
}

// A live animal idles by default; a dead body plays its fall (death index `deadIndex`).
void addClips(engine::GameObject& root, const AnimalKind& kind, int deadIndex) {
  auto* animation = root.addComponent<engine::Animation>();
  const AnimalClips& clips = AnimalClips::of(kind);
  const bool dead = deadIndex >= 0;
  for (const auto& clip : {clips.idle, clips.walk, clips.run, clips.flinch})
    animation->addClip(clip);
  animation->addClip(dead ? clips.diedFor(deadIndex) : clips.died);
  animation->setDefaultClip(dead ? "deer_died" : "Idle");
  animation->setPlayAutomatically(true);
  animation->setAnimateOffScreen(dead);
}

// The feet of a live animal meet the ground under them: each limb that ends in a lower bone
// stands where that bone hangs at rest.
void addFootPlacement(GameObject& root, const BodyPlan& plan) {
  std::vector<engine::vec2> feet;
  for (const BodyPlan::Limb& limb : plan.limbs) {
    const int lower = limb.lower.empty() ? -1 : plan.boneIndex(limb.lower);
    if (lower < 0) continue;
    const vec3 joint = plan.bones[std::size_t(lower)].joint;
    feet.emplace_back(joint.x, joint.z);
  }
  Transform* stance = root.transform()->find(AnimalBuilder::kStance);
  if (feet.empty() || !stance) return;
  auto* placement = root.addComponent<FootPlacement>();
  placement->Stance = stance;
  placement->Feet = std::move(feet);
}

}  // namespace

void AnimalBuilder::buildModel(engine::Engine& engine, const AnimalKind& kind, GameObject& root,
                               bool withColliders) {
  const BodyPlan& plan = BodyPlan::of(kind);
  GameObject* model = engine.createObject("Model", root.transform());
  model->setLayer(Layers::kAnimals);
  // The skeleton hangs from a stance of its own, which only the foot placement turns (the
  // clips move the model itself in an attack or a fall).
  GameObject* stance = engine.createObject(kStance, model->transform());
  stance->setLayer(Layers::kAnimals);
  // The skeleton: one unturned pivot per bone at its joint.
  std::vector<engine::Ref<Transform>> bones;
  for (const BodyBone& bone : plan.bones) {
    Transform* parent =
        bone.parent < 0 ? stance->transform() : bones[std::size_t(bone.parent)].get();
    const vec3 origin = bone.parent < 0 ? vec3(0.0f) : plan.bones[std::size_t(bone.parent)].joint;
    GameObject* object = engine.createObject(bone.name, parent);
    object->setLayer(Layers::kAnimals);
    object->transform()->setLocalPosition(bone.joint - origin);
    bones.emplace_back(object->transform());
  }
  auto* skin = model->addComponent<engine::SkinnedMeshRenderer>();
  // The near mesh is the big one, and only a drawn close look needs it.
  skin->setMeshMaker(
      [kind = std::make_shared<const AnimalKind>(kind)] { return BodyMesh::nearOf(*kind); });
  skin->setFarMesh(BodyMesh::farOf(kind), kFarScreenShare);
  skin->setSharedMaterial(bodyMaterial(kind));
  skin->setBones(std::move(bones));
  if (!withColliders) return;
  addHeadZones(engine, plan, model->transform()->find(plan.headBone)->gameObject());
  addTorsoZones(engine, plan, model->transform()->find(plan.torsoBone)->gameObject());
}

std::vector<GameObject*> AnimalBuilder::buildDeadBodies(engine::Engine& engine,
                                                        const AnimalKind& kind, Transform* parent) {
  std::vector<GameObject*> bodies;
  for (int i = 0; i < kDeadBodyCount; ++i) {
    GameObject* body = engine.createObject(kind.name + " dead " + std::to_string(i), parent);
    body->setActive(false);
    body->setLayer(Layers::kAnimals);
    buildModel(engine, kind, *body, false);
    addClips(*body, kind, i);
    bodies.push_back(body);
  }
  return bodies;
}

GameObject* AnimalBuilder::buildTemplate(engine::Engine& engine, const AnimalKind& kind,
                                         Transform* parent,
                                         const std::vector<GameObject*>& deadBodies) {
  GameObject* root = engine.createObject(kind.name, parent);
  root->setActive(false);
  root->setTag("Enemy");
  root->setLayer(Layers::kAnimals);
  auto* health = root->addComponent<DamageManager>();
  health->hp = kind.hp;
  for (GameObject* body : deadBodies) health->deadbody.emplace_back(body);
  buildModel(engine, kind, *root, true);
  ThermalLook::attachTo(engine, *root, kind);
  HitFlash::attachTo(engine, *root);
  addClips(*root, kind, -1);
  addFootPlacement(*root, BodyPlan::of(kind));
  // Each animal gives its call where it stands as it appears on the hunting ground.
  auto* voice = root->addComponent<engine::AudioSource>();
  voice->setClip(SoundBank::get().animalCall(kind.name));
  voice->setSpatial(true);
  voice->setVolume(0.7f);
  voice->setPlayOnAwake(true);
  return root;
}

}  // namespace game
