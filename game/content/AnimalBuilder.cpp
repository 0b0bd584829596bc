#include "content/AnimalBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "content/AnimalClips.h"
#include "content/CoatPattern.h"
#include "content/HitFlash.h"
#include "content/MeshShapes.h"
#include "content/SoundBank.h"
#include "content/ThermalLook.h"
#include "physics/box_collider.h"
#include "physics/sphere_collider.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "rifle/ZoneHitReceiver.h"
#include "state/Layers.h"
#include "wildlife/DamageManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::vec3;

// Builds the parts of one model; remembers one material per colour so parts share them.
class ModelParts {
 public:
  ModelParts(engine::Engine& engine, const AnimalKind& kind, bool withColliders)
      : engine_(engine), kind_(kind), colliders_(withColliders) {}

  // A part under `parent` at local `position`, drawn with `mesh` in `color`.
  GameObject* part(const char* name, Transform* parent, vec3 position,
                   std::shared_ptr<engine::Mesh> mesh, glm::vec3 color) {
    GameObject* object = engine_.createObject(name, parent);
    object->setLayer(Layers::kAnimals);
    object->transform()->setLocalPosition(position);
    if (mesh) {
      // Coat-coloured parts carry the kind's pattern, laid out over the whole animal.
      if (color == kind_.color && model_) {
        CoatPattern::paint(*mesh, kind_,
                           model_->inverseTransformPoint(object->transform()->position()));
      }
      auto* renderer = object->addComponent<engine::MeshRenderer>();
      renderer->setMesh(std::move(mesh));
      renderer->setSharedMaterial(material(color));
    }
    return object;
  }

  // The model's pivot: the coat pattern is laid out in its space.
  void setModel(Transform* model) { model_ = model; }

  // A hit zone: a box or sphere collider on `object` (offset by `center`), tagged as the
  // zone, with the zone's hit receiver.
  void boxZone(GameObject* object, const char* zone, vec3 size, vec3 center = vec3(0.0f)) {
    if (!colliders_) return;
    object->setTag(zone);
    auto* box = object->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setCenter(center);
    addReceiver(*object, zone);
  }
  void sphereZone(GameObject* object, const char* zone, float radius, vec3 center = vec3(0.0f)) {
    if (!colliders_) return;
    object->setTag(zone);
    auto* sphere = object->addComponent<engine::SphereCollider>();
    sphere->setRadius(radius);
    sphere->setCenter(center);
    addReceiver(*object, zone);
  }

  // The zone's hit receiver, with the thud a bullet makes in flesh.
  static void addReceiver(GameObject& object, const char* zone) {
    if (ZoneHitReceiver* receiver = ZoneHitReceiver::addTo(object, zone)) {
      receiver->Sounds = {SoundBank::get().clip("impact_body")};
    }
  }

  // An invisible zone inside another part (heart, lungs, brain).
  GameObject* innerZone(const char* zone, Transform* parent, vec3 position) {
    if (!colliders_) return nullptr;
    GameObject* object = engine_.createObject(zone, parent);
    object->setLayer(Layers::kAnimals);
    object->transform()->setLocalPosition(position);
    return object;
  }

  const AnimalKind& kind() const { return kind_; }

 private:
  std::shared_ptr<engine::Material> material(glm::vec3 color) {
    const auto key = std::make_tuple(color.r, color.g, color.b);
    auto& slot = materials_[key];
    if (!slot) {
      slot = std::make_shared<engine::Material>("Animal");
      slot->setName(kind_.id);
      // The colour is in the parts' vertices (so a coat can be patterned); the material
      // only carries the light.
      slot->setColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    return slot;
  }

  engine::Engine& engine_;
  const AnimalKind& kind_;
  bool colliders_;
  Transform* model_ = nullptr;
  std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> materials_;
};

engine::Color rgba(glm::vec3 c) {
  return engine::Color(c, 1.0f);
}

// A tapered neck from `base` up to `top` (the model's space), drawn in the coat.
void addNeck(ModelParts& parts, Transform* model, vec3 base, vec3 top, float radius,
             float topRadius) {
  const vec3 along = top - base;
  const float length = glm::length(along);
  if (length < 1e-3f) return;
  GameObject* neck =
      parts.part("Neck", model, base,
                 MeshShapes::cylinder(radius, topRadius, length, rgba(parts.kind().color), 12),
                 parts.kind().color);
  // The cylinder stands along +y; a turn about x leans it forward toward the head.
  neck->transform()->setLocalEulerAngles({glm::degrees(std::atan2(along.z, along.y)), 0.0f, 0.0f});
}

// Head with brain, shared by every plan: `size` is the head's half length.
void addHead(ModelParts& parts, Transform* parent, vec3 position, float size) {
  const AnimalKind& kind = parts.kind();
  GameObject* head = parts.part(
      "Head", parent, position,
      MeshShapes::ellipsoid({size * 0.75f, size * 0.75f, size}, rgba(kind.color), 16, 10),
      kind.color);
  // The skull's zone covers the face and jaw; the brain sits above and behind it, inside
  // the drawn head, where a shot from the side or from above reaches it first.
  parts.boxZone(head, "Head", {size * 1.5f, size * 1.2f, size * 1.4f},
                {0, -size * 0.15f, size * 0.3f});
  if (GameObject* brain =
          parts.innerZone("Brain", head->transform(), {0, size * 0.55f, -size * 0.35f})) {
    parts.sphereZone(brain, "Brain", size * 0.4f);
  }
  // The face: a snout ahead of the skull (a trunk grows from the skull itself), and a jaw
  // under it, so the head reads as a head and not a ball.
  if (!kind.has("trunk") && kind.plan != "snake") {
    const float snout = kind.plan == "biped" ? 1.0f : 0.75f;
    parts.part("Snout", head->transform(), {0, -size * 0.22f, size * (0.55f + snout * 0.35f)},
               MeshShapes::ellipsoid({size * 0.48f, size * 0.42f, size * snout * 0.7f},
                                     rgba(kind.color), 14, 8),
               kind.color);
    const glm::vec3 nose = kind.accent * 0.45f;
    parts.part("Nose", head->transform(), {0, -size * 0.12f, size * (0.55f + snout * 1.0f)},
               MeshShapes::ellipsoid({size * 0.2f, size * 0.14f, size * 0.1f}, rgba(nose), 8, 5),
               nose);
    if (kind.plan == "biped") {
      parts.part(
          "Jaw", head->transform(), {0, -size * 0.6f, size * 0.75f},
          MeshShapes::ellipsoid({size * 0.45f, size * 0.2f, size * 0.75f}, rgba(kind.color), 12, 6),
          kind.color);
    }
  }
  const glm::vec3 dark = kind.accent * 0.6f;
  for (float side : {-1.0f, 1.0f}) {
    parts.part(side < 0 ? "EyeL" : "EyeR", head->transform(),
               {side * size * 0.45f, size * 0.25f, size * 0.7f},
               MeshShapes::ellipsoid(vec3(size * 0.12f), rgba(dark), 5, 3), dark);
  }
  if (kind.has("ears")) {
    for (float side : {-1.0f, 1.0f}) {
      parts.part(side < 0 ? "EarL" : "EarR", head->transform(),
                 {side * size * 0.3f, size * 0.6f, -size * 0.2f},
                 MeshShapes::cylinder(size * 0.18f, size * 0.06f, size * 2.2f, rgba(kind.color), 5),
                 kind.color);
    }
  }
  if (kind.has("mane")) {
    // A full ruff round the face that runs down over the chest: the lion's outline.
    parts.part(
        "Mane", head->transform(), {0, 0, -size * 0.5f},
        MeshShapes::ellipsoid({size * 1.6f, size * 1.7f, size * 1.1f}, rgba(kind.accent), 16, 10),
        kind.accent);
    parts.part(
        "ManeChest", head->transform(), {0, -size * 1.0f, -size * 0.8f},
        MeshShapes::ellipsoid({size * 1.2f, size * 1.3f, size * 1.0f}, rgba(kind.accent), 14, 8),
        kind.accent);
  }
  if (kind.has("trunk")) {
    // Broad flat ears that stand off the sides of the head.
    for (float side : {-1.0f, 1.0f}) {
      GameObject* ear = parts.part(
          side < 0 ? "EarFlapL" : "EarFlapR", head->transform(),
          {side * size * 0.85f, size * 0.15f, -size * 0.35f},
          MeshShapes::ellipsoid({size * 0.12f, size * 1.1f, size * 0.85f}, rgba(kind.color), 14, 8),
          kind.color);
      ear->transform()->setLocalEulerAngles({0, side * 25.0f, side * -8.0f});
    }
    GameObject* trunk = parts.part(
        "Trunk", head->transform(), {0, -size * 0.2f, size * 0.8f},
        MeshShapes::limb(size * 0.28f, size * 0.14f, size * 2.4f, rgba(kind.color)), kind.color);
    trunk->transform()->setLocalEulerAngles({-20, 0, 0});
  }
  if (kind.has("tusks")) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* tusk = parts.part(
          side < 0 ? "TuskL" : "TuskR", head->transform(),
          {side * size * 0.35f, -size * 0.35f, size * 0.7f},
          MeshShapes::cylinder(size * 0.1f, size * 0.03f, size * 1.5f, rgba(kind.accent), 8),
          kind.accent);
      tusk->transform()->setLocalEulerAngles({60, 0, 0});
    }
  }
  if (kind.has("horn")) {
    // A long front horn on the snout and a short one behind it.
    GameObject* horn = parts.part(
        "Horn", head->transform(), {0, size * 0.35f, size * 0.8f},
        MeshShapes::cylinder(size * 0.26f, 0.0f, size * 1.3f, rgba(kind.accent), 8), kind.accent);
    horn->transform()->setLocalEulerAngles({25, 0, 0});
    GameObject* second = parts.part(
        "HornBack", head->transform(), {0, size * 0.6f, size * 0.25f},
        MeshShapes::cylinder(size * 0.18f, 0.0f, size * 0.6f, rgba(kind.accent), 8), kind.accent);
    second->transform()->setLocalEulerAngles({15, 0, 0});
  }
  if (kind.has("horns")) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* horn = parts.part(
          side < 0 ? "HornL" : "HornR", head->transform(),
          {side * size * 0.35f, size * 0.6f, -size * 0.1f},
          MeshShapes::cylinder(size * 0.1f, 0.0f, size * 1.4f, rgba(kind.accent), 5), kind.accent);
      horn->transform()->setLocalEulerAngles({-25, 0, side * -15.0f});
    }
  }
  if (kind.has("crest") && kind.length >= 5.0f) {
    // The big plant-eater's long hollow crest sweeps back from the skull.
    GameObject* crest = parts.part(
        "Crest", head->transform(), {0, size * 0.6f, -size * 0.3f},
        MeshShapes::cylinder(size * 0.24f, size * 0.12f, size * 2.6f, rgba(kind.accent), 8),
        kind.accent);
    crest->transform()->setLocalEulerAngles({-65, 0, 0});
  } else if (kind.has("crest")) {
    // Two thin bright plates along the top of the skull.
    for (float side : {-1.0f, 1.0f}) {
      parts.part(side < 0 ? "CrestL" : "CrestR", head->transform(),
                 {side * size * 0.22f, size * 0.75f, 0.0f},
                 MeshShapes::ellipsoid({size * 0.06f, size * 0.5f, size * 0.95f}, rgba(kind.accent),
                                       12, 6),
                 kind.accent);
    }
  }
}

// The torso's zones, for a torso drawn with half extents `half` facing +z: the body zone
// covers the belly and hindquarters, and the chest in front of it holds the lungs above
// the heart, so that a broadside shot at the chest strikes an organ first.
void addTorsoZones(ModelParts& parts, GameObject* body, vec3 half) {
  parts.boxZone(body, "Body", {half.x * 2.0f, half.y * 2.0f, half.z * 1.3f},
                {0, 0, -half.z * 0.35f});
  if (GameObject* lungs =
          parts.innerZone("Lungs", body->transform(), {0, half.y * 0.35f, half.z * 0.65f})) {
    parts.boxZone(lungs, "Lungs", {half.x * 1.9f, half.y * 1.3f, half.z * 0.7f});
  }
  if (GameObject* heart =
          parts.innerZone("Heart", body->transform(), {0, -half.y * 0.5f, half.z * 0.62f})) {
    parts.sphereZone(heart, "Heart", std::min({half.x, half.y, half.z * 0.35f}) * 0.55f);
  }
}

void buildQuadruped(ModelParts& parts, Transform* model) {
  const AnimalKind& kind = parts.kind();
  const float thickness = kind.height * 0.45f;
  const float bodyY = kind.height - thickness * 0.5f;
  const vec3 half(kind.width * 0.5f, thickness * 0.5f, kind.length * 0.33f);
  GameObject* body = parts.part("Body", model, {0, bodyY, 0},
                                MeshShapes::ellipsoid(half, rgba(kind.color), 40, 16), kind.color);
  addTorsoZones(parts, body, half);
  // A deep chest behind the forelegs and rounded hindquarters give the outline of a body
  // rather than a barrel.
  parts.part("Chest", model, {0, bodyY - half.y * 0.12f, half.z * 0.5f},
             MeshShapes::ellipsoid({half.x * 1.04f, half.y * 1.18f, half.z * 0.5f},
                                   rgba(kind.color), 24, 12),
             kind.color);
  parts.part("Haunch", model, {0, bodyY + half.y * 0.05f, -half.z * 0.6f},
             MeshShapes::ellipsoid({half.x * 1.0f, half.y * 1.05f, half.z * 0.42f},
                                   rgba(kind.color), 24, 12),
             kind.color);

  // A trunk needs the big domed head it hangs from.
  const float headScale = kind.has("trunk") ? 1.5f : 1.0f;
  const float headSize = std::max(0.08f, 0.3f * headScale * (kind.width * 0.6f + thickness * 0.4f));
  const vec3 headAt{0, kind.height + headSize * 0.2f, half.z + headSize * 0.7f};
  addNeck(parts, model, {0, bodyY + half.y * 0.2f, half.z * 0.7f},
          headAt - vec3(0, headSize * 0.2f, headSize * 0.3f), std::min(half.x, half.y) * 0.75f,
          headSize * 0.62f);
  addHead(parts, model, headAt, headSize);

  const float legTop = bodyY - half.y * 0.5f;
  const float legRadius = std::max(0.035f, kind.width * 0.15f);
  const glm::vec3 hoof = kind.accent * 0.35f + kind.color * 0.25f;
  const struct {
    const char* name;
    float x;
    float z;
  } legs[] = {{"LegFL", -1, 1}, {"LegFR", 1, 1}, {"LegBL", -1, -1}, {"LegBR", 1, -1}};
  for (const auto& leg : legs) {
    // Thick where it meets the body, slender at the foot.
    GameObject* limb = parts.part(
        leg.name, model, {leg.x * half.x * 0.6f, legTop, leg.z * half.z * 0.7f},
        MeshShapes::limb(legRadius * 1.6f, legRadius * 0.65f, legTop, rgba(kind.color), 10),
        kind.color);
    parts.part("Foot", limb->transform(), {0, -legTop + legRadius * 0.35f, legRadius * 0.25f},
               MeshShapes::ellipsoid({legRadius * 0.8f, legRadius * 0.45f, legRadius * 1.05f},
                                     rgba(hoof), 8, 5),
               hoof);
  }
  GameObject* tail = parts.part(
      "Tail", model, {0, bodyY + half.y * 0.3f, -half.z * 1.15f},
      MeshShapes::limb(legRadius * 0.5f, legRadius * 0.25f, kind.length * 0.3f, rgba(kind.accent)),
      kind.accent);
  tail->transform()->setLocalEulerAngles({AnimalBuilder::tailPitch(kind), 0, 0});
  if (kind.has("mane")) {
    parts.part("TailTuft", tail->transform(), {0, -kind.length * 0.3f, 0},
               MeshShapes::ellipsoid(vec3(legRadius * 1.1f), rgba(kind.accent), 8, 5), kind.accent);
  }
}

void buildApe(ModelParts& parts, Transform* model) {
  const AnimalKind& kind = parts.kind();
  const float legLength = kind.height * 0.3f;
  const vec3 half(kind.width * 0.5f, kind.height * 0.28f, kind.width * 0.38f);
  const float bodyY = legLength + half.y;
  GameObject* body = parts.part("Body", model, {0, bodyY, 0},
                                MeshShapes::ellipsoid(half, rgba(kind.color), 20, 12), kind.color);
  addTorsoZones(parts, body, half);
  // Massive shoulders over a narrower waist, and the silver saddle of an old male's back.
  parts.part("Shoulders", model, {0, bodyY + half.y * 0.55f, half.z * 0.1f},
             MeshShapes::ellipsoid({half.x * 1.3f, half.y * 0.55f, half.z * 1.05f},
                                   rgba(kind.color), 20, 10),
             kind.color);
  parts.part("Saddle", model, {0, bodyY - half.y * 0.1f, -half.z * 0.55f},
             MeshShapes::ellipsoid({half.x * 0.85f, half.y * 0.6f, half.z * 0.55f},
                                   rgba(kind.accent), 14, 8),
             kind.accent);
  const float headSize = kind.width * 0.22f;
  addHead(parts, model, {0, bodyY + half.y + headSize * 0.7f, half.z * 0.3f}, headSize);
  const float limbRadius = kind.width * 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    // Long heavy arms that reach the ground, and short bowed legs.
    GameObject* arm = parts.part(side < 0 ? "ArmL" : "ArmR", model,
                                 {side * half.x * 1.25f, bodyY + half.y * 0.75f, 0},
                                 MeshShapes::limb(limbRadius * 1.7f, limbRadius * 1.25f,
                                                  bodyY + half.y * 0.7f, rgba(kind.color), 10),
                                 kind.color);
    parts.part("Hand", arm->transform(), {0, -(bodyY + half.y * 0.7f), limbRadius * 0.4f},
               MeshShapes::ellipsoid({limbRadius * 1.3f, limbRadius * 0.8f, limbRadius * 1.5f},
                                     rgba(kind.color), 8, 5),
               kind.color);
    parts.part(
        side < 0 ? "LegBL" : "LegBR", model, {side * half.x * 0.55f, legLength, 0},
        MeshShapes::limb(limbRadius * 1.8f, limbRadius * 1.2f, legLength, rgba(kind.color), 10),
        kind.color);
  }
}

void buildBiped(ModelParts& parts, Transform* model) {
  const AnimalKind& kind = parts.kind();
  const float hip = kind.height * 0.6f;
  const vec3 half(kind.width * 0.5f, kind.width * 0.6f, kind.length * 0.22f);
  GameObject* body = parts.part("Body", model, {0, hip + half.y * 0.5f, 0},
                                MeshShapes::ellipsoid(half, rgba(kind.color), 20, 12), kind.color);
  addTorsoZones(parts, body, half);
  const float headSize = std::max(0.12f, kind.width * 0.38f);
  GameObject* neck =
      parts.part("Neck", model, {0, hip + half.y, half.z * 0.8f},
                 MeshShapes::cylinder(half.x * 0.45f, half.x * 0.3f, kind.height - hip - half.y,
                                      rgba(kind.color), 10),
                 kind.color);
  neck->transform()->setLocalEulerAngles({35, 0, 0});
  addHead(parts, model, {0, kind.height, half.z + headSize * 1.2f}, headSize);
  const float legRadius = kind.width * 0.16f;
  for (float side : {-1.0f, 1.0f}) {
    // Heavy thighs over slender shins, as the big walkers of old stood.
    GameObject* leg =
        parts.part(side < 0 ? "LegBL" : "LegBR", model, {side * half.x * 0.7f, hip, 0},
                   MeshShapes::limb(legRadius * 1.5f, legRadius * 0.55f, hip, rgba(kind.color), 10),
                   kind.color);
    parts.part("Thigh", leg->transform(), {0, -hip * 0.2f, 0},
               MeshShapes::ellipsoid({legRadius * 1.4f, hip * 0.3f, legRadius * 2.0f},
                                     rgba(kind.color), 12, 8),
               kind.color);
    parts.part("Foot", leg->transform(), {0, -hip + legRadius * 0.3f, legRadius * 0.8f},
               MeshShapes::ellipsoid({legRadius * 0.9f, legRadius * 0.35f, legRadius * 1.8f},
                                     rgba(kind.color), 8, 5),
               kind.color);
    GameObject* arm = parts.part(
        side < 0 ? "ArmL" : "ArmR", model, {side * half.x * 0.8f, hip + half.y, half.z * 0.8f},
        MeshShapes::limb(legRadius * 0.35f, legRadius * 0.25f, hip * 0.35f, rgba(kind.color)),
        kind.color);
    arm->transform()->setLocalEulerAngles({-40, 0, 0});
  }
  // The long tail held out level behind, the counterweight of the head.
  GameObject* tail = parts.part(
      "Tail", model, {0, hip + half.y * 0.6f, -half.z * 0.8f},
      MeshShapes::limb(half.x * 0.75f, half.x * 0.08f, kind.length * 0.5f, rgba(kind.color), 12),
      kind.color);
  tail->transform()->setLocalEulerAngles({AnimalBuilder::tailPitch(kind), 0, 0});
}

// A cobra on guard: its body lies in coils on the ground, the front third rises straight
// up, and the hood spreads wide behind the head.
void buildSnake(ModelParts& parts, Transform* model) {
  const AnimalKind& kind = parts.kind();
  const float radius = kind.width * 0.5f;
  const float coil = kind.length * 0.1f;
  const vec3 half(coil, radius, coil);
  GameObject* body = parts.part("Body", model, {0, radius, 0},
                                MeshShapes::ellipsoid(half, rgba(kind.color), 20, 8), kind.color);
  addTorsoZones(parts, body, half);
  // Two loops of the body round the coil's middle, the upper one smaller.
  constexpr int kLoopParts = 12;
  for (int loop = 0; loop < 2; ++loop) {
    const float ring = coil * (loop == 0 ? 1.0f : 0.62f);
    const float y = radius * (loop == 0 ? 1.0f : 2.6f);
    for (int i = 0; i < kLoopParts; ++i) {
      const float around = 6.2831853f * float(i) / float(kLoopParts);
      const vec3 at{std::cos(around) * ring, y, std::sin(around) * ring};
      parts.part(("Coil" + std::to_string(loop * kLoopParts + i)).c_str(), model, at,
                 MeshShapes::ellipsoid(vec3(radius * 1.05f), rgba(kind.color), 10, 6), kind.color);
    }
  }
  const float neckBase = radius * 3.2f;
  const float neckHeight = std::max(kind.height - neckBase - radius, radius);
  parts.part("Neck", model, {0, neckBase, coil * 0.55f},
             MeshShapes::cylinder(radius * 0.95f, radius * 0.8f, neckHeight, rgba(kind.color), 10),
             kind.color);
  // The hood: a broad flat shield round the top of the neck, pale in front.
  parts.part("Hood", model, {0, kind.height - radius * 2.2f, coil * 0.55f - radius * 0.2f},
             MeshShapes::ellipsoid({radius * 3.2f, radius * 3.0f, radius * 0.9f}, rgba(kind.accent),
                                   14, 8),
             kind.accent);
  addHead(parts, model, {0, kind.height, coil * 0.55f + radius * 0.9f}, radius * 1.1f);
  GameObject* tail = parts.part(
      "Tail", model, {coil * 0.9f, radius, -coil * 0.6f},
      MeshShapes::limb(radius * 0.7f, radius * 0.15f, kind.length * 0.15f, rgba(kind.color)),
      kind.color);
  tail->transform()->setLocalEulerAngles({-90, 40, 0});
}

// A live animal idles by default; a dead body plays its fall (death index `deadIndex`).
void addClips(engine::GameObject& root, const AnimalKind& kind, int deadIndex) {
  auto* animation = root.addComponent<engine::Animation>();
  const AnimalClips& clips = AnimalClips::of(kind);
  const bool dead = deadIndex >= 0;
  for (const auto& clip : {clips.idle, clips.walk, clips.run}) animation->addClip(clip);
  animation->addClip(dead ? clips.diedFor(deadIndex) : clips.died);
  animation->setDefaultClip(dead ? "deer_died" : "Idle");
  animation->setPlayAutomatically(true);
  animation->setAnimateOffScreen(dead);
}

}  // namespace

float AnimalBuilder::tailPitch(const AnimalKind& kind) {
  // A limb hangs down; turning it about x sends its end back (positive) or forward.
  if (kind.plan == "biped") return 92.0f;
  if (kind.plan == "snake") return -90.0f;
  return 50.0f;
}

void AnimalBuilder::buildModel(engine::Engine& engine, const AnimalKind& kind, GameObject& root,
                               bool withColliders) {
  ModelParts parts(engine, kind, withColliders);
  GameObject* model = engine.createObject("Model", root.transform());
  model->setLayer(Layers::kAnimals);
  parts.setModel(model->transform());
  if (kind.plan == "ape") {
    buildApe(parts, model->transform());
  } else if (kind.plan == "biped") {
    buildBiped(parts, model->transform());
  } else if (kind.plan == "snake") {
    buildSnake(parts, model->transform());
  } else {
    buildQuadruped(parts, model->transform());
  }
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
  // Each animal gives its call where it stands as it appears on the hunting ground.
  auto* voice = root->addComponent<engine::AudioSource>();
  voice->setClip(SoundBank::get().animalCall(kind.name));
  voice->setSpatial(true);
  voice->setVolume(0.7f);
  voice->setPlayOnAwake(true);
  return root;
}

}  // namespace game
