/*
 * Assembles rifles from primitive meshes and writes the keyframe clips that animate them. Both the
 * view model and the dummy go through buildBody, so a change there shows in both; only the view
 * model gains a bolt, a magazine and two empty marker objects. The clips address parts by the
 * names the view model gives them and key positions from the same rest constants, so names, rest
 * places and keys have to change together. Parts of equal colour share one material from a cache
 * that lives as long as the program.
 */
#include "content/RifleBuilder.h"

#include <map>
#include <tuple>

#include "content/MeshShapes.h"
#include "physics/capsule_collider.h"
#include "physics/rigidbody.h"
#include "render/material.h"
#include "render/mesh_renderer.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::vec3;

constexpr glm::vec3 kScopeColor{0.08f, 0.08f, 0.09f};
constexpr glm::vec3 kBrass{0.78f, 0.62f, 0.25f};
// Rest places of the moving parts in the model's space.
constexpr vec3 kBoltRest{0.03f, 0.03f, -0.02f};
// buildViewModel places the parts at these rest constants and clips() starts and ends its keys on
// them; a separate value in either place would make a part jump when a clip begins.
constexpr vec3 kMagazineRest{0.0f, -0.07f, 0.04f};

// The cache is deliberately kept across the statics reset: it holds only looks built from
// constants.
std::shared_ptr<engine::Material> material(glm::vec3 color) {
  static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> shared;
  // Indexing inserts an empty pointer for a new colour, which the test below fills. The key
  // compares exact floats, so even a tiny difference in one channel yields a second material.
  auto& slot = shared[std::make_tuple(color.r, color.g, color.b)];
  if (!slot) {
    slot = std::make_shared<engine::Material>("Standard");
    slot->setName("rifle");
    slot->setColor(engine::Color(color, 1.0f));
  }
  return slot;
}

GameObject* part(engine::Engine& engine, const char* name, Transform* parent, vec3 position,
                 std::shared_ptr<engine::Mesh> mesh, glm::vec3 color, int layer) {
  GameObject* object = engine.createObject(name, parent);
  object->setLayer(layer);
  object->transform()->setLocalPosition(position);
  // With a null mesh the object stays a bare transform, which is how the muzzle and ejection port
  // are made; the colour is then ignored.
  if (mesh) {
    auto* renderer = object->addComponent<engine::MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    // The material is shared by every part of this colour, so changing it through one renderer
    // affects all of them.
    renderer->setSharedMaterial(material(color));
  }
  return object;
}

// A cylinder lying along +z (the mesh helper stands them up along +y).
GameObject* tube(engine::Engine& engine, const char* name, Transform* parent, vec3 position,
                 float radius, float length, glm::vec3 color, int layer) {
  GameObject* object =
      part(engine, name, parent, position,
           MeshShapes::cylinder(radius, radius, length, engine::Color(color, 1)), color, layer);
  // A quarter turn about x carries the cylinder's +y axis onto +z, the direction the barrel
  // points.
  object->transform()->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  return object;
}

// The body every rifle model shares: stock, receiver, barrel and scope, scaled by its data.
GameObject* buildBody(engine::Engine& engine, const RifleSpec& rifle, const std::string& name,
                      Transform* parent, int layer) {
  GameObject* model = engine.createObject(name, parent);
  model->setLayer(layer);
  Transform* at = model->transform();
  const engine::Color stock(rifle.stockColor, 1.0f);
  const engine::Color metal(rifle.metalColor, 1.0f);
  part(engine, "Stock", at, {0.0f, -0.03f, -0.28f}, MeshShapes::box({0.05f, 0.09f, 0.36f}, stock),
       rifle.stockColor, layer);
  part(engine, "Receiver", at, {0.0f, 0.0f, 0.02f}, MeshShapes::box({0.055f, 0.06f, 0.24f}, metal),
       rifle.metalColor, layer);
  tube(engine, "Barrel", at, {0.0f, 0.01f, 0.14f}, 0.012f, rifle.barrelLength, rifle.metalColor,
       layer);
  tube(engine, "Scope", at, {0.0f, 0.075f, -0.06f}, 0.022f, rifle.scopeLength, kScopeColor, layer);
  return model;
}

engine::AnimationClipPtr makeClip(const char* name, float length, engine::WrapMode wrap,
                                  std::vector<engine::PartCurve> curves) {
  // The length is passed in rather than taken from the keys, so each caller places its last key at
  // exactly that time.
  auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
  for (auto& curve : curves) clip->addCurve(std::move(curve));
  return clip;
}

engine::quat euler(float x, float y, float z) {
  return engine::eulerToQuat({x, y, z});
}

}  // namespace

GameObject* RifleBuilder::buildViewModel(engine::Engine& engine, const RifleSpec& rifle,
                                         Transform* parent, int layer) {
  // The root must be named kModel, because the idle, shoot, bolt and reload clips all move the
  // part of that name.
  GameObject* model = buildBody(engine, rifle, kModel, parent, layer);
  Transform* at = model->transform();
  const engine::Color metal(rifle.metalColor, 1.0f);
  GameObject* bolt = part(engine, kBolt, at, kBoltRest,
                          MeshShapes::box({0.02f, 0.02f, 0.12f}, metal), rifle.metalColor, layer);
  // Parented to the bolt, the handle needs no curve of its own: its 0.04 offset along x makes it
  // swing when the bolt rolls about z, and it slides back with it.
  part(engine, "Handle", bolt->transform(), {0.04f, 0.0f, -0.03f},
       MeshShapes::ellipsoid({0.015f, 0.015f, 0.015f}, metal), rifle.metalColor, layer);
  part(engine, kMagazine, at, kMagazineRest, MeshShapes::box({0.04f, 0.07f, 0.08f}, metal),
       rifle.metalColor, layer);
  // The barrel's origin is at z = 0.14, so the marker lies one barrel length ahead of it: a 0.6 m
  // barrel puts it at z = 0.74.
  part(engine, kMuzzle, at, {0.0f, 0.01f, 0.14f + rifle.barrelLength}, nullptr, {}, layer);
  part(engine, kEjectionPort, at, {0.04f, 0.03f, 0.02f}, nullptr, {}, layer);
  return model;
}

GameObject* RifleBuilder::buildDummy(engine::Engine& engine, const RifleSpec& rifle,
                                     const std::string& name, Transform* parent, int layer) {
  return buildBody(engine, rifle, name, parent, layer);
}

RifleClips RifleBuilder::clips(const RifleSpec& rifle) {
  using engine::PartCurve;
  using engine::WrapMode;
  // Model keys are offsets around zero, so the weapon's place in the view belongs on the parent,
  // not on the model itself.
  const vec3 rest{0.0f};
  const engine::quat level = euler(0, 0, 0);
  RifleClips made;
  // The first and last keys are equal, so the loop restarts without a jump.
  made.idle = makeClip("Idle", 3.0f, WrapMode::Loop,
                       {PartCurve{kModel,
                                  {{0.0f, rest}, {1.5f, {0.0f, 0.004f, 0.0f}}, {3.0f, rest}},
                                  {{0.0f, level}, {1.5f, euler(-0.4f, 0, 0)}, {3.0f, level}},
                                  {}}});
  // The kick peaks after 0.05 s and takes the remaining 0.30 s to settle, back at the pose it
  // started from.
  made.shoot = makeClip("Shoot", 0.35f, WrapMode::Once,
                        {PartCurve{kModel,
                                   {{0.0f, rest}, {0.05f, {0.0f, 0.01f, -0.08f}}, {0.35f, rest}},
                                   {{0.0f, level}, {0.05f, euler(-8.0f, 0, 0)}, {0.35f, level}},
                                   {}}});
  // The bolt: handle up, back, forward, down, in quarters of the rifle's bolt time.
  const float t = rifle.boltSeconds;
  const vec3 back = kBoltRest + vec3(0.0f, 0.0f, -0.09f);
  // The roll ends at 0.2t, before the slide starts at 0.25t, and reverses only at 0.75t, after the
  // slide is home at 0.7t, so the bolt never slides while turning. With t = 1.2 s it is unlocked
  // at 0.24, fully back at 0.54, home at 0.84 and locked at 1.08. boltSeconds must be positive, or
  // all keys fall on one instant.
  made.bolt = makeClip("Bolt", t, WrapMode::ClampForever,
                       {PartCurve{kBolt,
                                  {{0.0f, kBoltRest},
                                   {0.25f * t, kBoltRest},
                                   {0.45f * t, back},
                                   {0.7f * t, kBoltRest},
                                   {t, kBoltRest}},
                                  {{0.0f, level},
                                   {0.2f * t, euler(0, 0, -70.0f)},
                                   {0.75f * t, euler(0, 0, -70.0f)},
                                   {0.9f * t, level},
                                   {t, level}},
                                  {}},
                        PartCurve{kModel,
                                  {{0.0f, rest}, {0.3f * t, {0.02f, -0.02f, 0.0f}}, {t, rest}},
                                  {{0.0f, level}, {0.3f * t, euler(0, 0, 12.0f)}, {t, level}},
                                  {}}});
  // Reloading takes the same 2 s for every rifle: the magazine is out at 0.6 s, stays out until
  // 1.2 s and is seated at 1.7 s, when the model begins to level again.
  const float r = 2.0f;
  const vec3 out = kMagazineRest + vec3(0.0f, -0.25f, 0.0f);
  made.reload = makeClip("Reload", r, WrapMode::ClampForever,
                         {PartCurve{kMagazine,
                                    {{0.0f, kMagazineRest},
                                     {0.3f * r, out},
                                     {0.6f * r, out},
                                     {0.85f * r, kMagazineRest},
                                     {r, kMagazineRest}},
                                    {},
                                    {}},
                          PartCurve{kModel,
                                    {{0.0f, rest},
                                     {0.25f * r, {0.0f, -0.05f, 0.0f}},
                                     {0.85f * r, {0.0f, -0.05f, 0.0f}},
                                     {r, rest}},
                                    {{0.0f, level},
                                     {0.25f * r, euler(10.0f, 0, 25.0f)},
                                     {0.85f * r, euler(10.0f, 0, 25.0f)},
                                     {r, level}},
                                    {}}});
  return made;
}

GameObject* RifleBuilder::buildShell(engine::Engine& engine, Transform* parent, int layer) {
  GameObject* shell =
      part(engine, "Shell", parent, vec3(0.0f),
           MeshShapes::cylinder(0.006f, 0.006f, 0.05f, engine::Color(kBrass, 1)), kBrass, layer);
  auto* collider = shell->addComponent<engine::CapsuleCollider>();
  collider->setRadius(0.006f);
  collider->setHeight(0.05f);
  // Axis 1 is y, the axis along which the cylinder mesh stands, so the capsule's radius and height
  // match what is drawn.
  collider->setDirection(1);
  auto* body = shell->addComponent<engine::Rigidbody>();
  body->setMass(0.01f);
  // Left inactive so the case neither shows nor falls until a caller activates it.
  shell->setActive(false);
  return shell;
}

}  // namespace game
