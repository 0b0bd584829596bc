/*
 * Turns a level's herd and its layout plan into the object tree that a MissionHandler works from.
 * Spawn points and the player's start come first, then an introduction with a preview camera and a
 * marker at the first spawn point, and last the animal templates for the herd's members.
 * References and counts go into the handler's public fields as the objects are made. The build
 * reads positions from the plan and speeds, hit points and reach from the level, and it creates
 * nothing when there is no herd or no spawn point.
 */
#include "scenes/MissionLayout.h"

#include <cmath>

#include "camera/LookAtCamera.h"
#include "content/AnimalBuilder.h"
#include "content/MeshShapes.h"
#include "content/WildlifeBuilder.h"
#include "core/transform.h"
#include "level/MissionHandler.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "rifle/camera_script.h"
#include "state/Layers.h"

namespace game {

namespace {

using engine::GameObject;
using engine::vec3;

// Radians to degrees: std::atan2 returns radians, while the transforms here take Euler angles in
// degrees.
constexpr float kDegrees = 180.0f / 3.14159265f;
// The herd's picture: a corner of the screen clear of the briefing panel.
constexpr engine::Camera::Viewport kPreview{0.01f, 0.01f, 0.22f, 0.22f};
// The follow camera glides to 3 m above its target; its lens sits behind and looks down.
constexpr vec3 kLensOffset{0.0f, 0.0f, -7.0f};
// Aims the lens at the target's feet: 7 m back and 3 m up gives atan(3 / 7), about 23 degrees.
// Change it together with kLensOffset or the follower's height.
constexpr float kLensPitch = 23.0f;
constexpr float kMarkerHeight = 9.0f;

GameObject* holder(engine::Engine& engine, const char* name, GameObject& parent) {
  return engine.createObject(name, parent.transform());
}

// A bright plate with a point under it, turned toward the hunter: where the herd is.
void addMarker(engine::Engine& engine, GameObject& introduction, vec3 over) {
  // Made on the first call and shared by both pieces and by later markers, so a change to it shows
  // on all of them.
  static const auto material = [] {
    auto made = std::make_shared<engine::Material>("Unlit");
    made->setName("hunt marker");
    made->setColor({1.0f, 0.8f, 0.25f, 1.0f});
    return made;
  }();
  GameObject* marker = engine.createObject("HuntMarker", introduction.transform());
  marker->setLayer(Layers::kEffects);
  marker->transform()->setPosition(over + vec3(0, kMarkerHeight, 0));
  marker->addComponent<LookAtCamera>();
  // The point is a square turned by 45 degrees, so it reads as a diamond. Its lower corner reaches
  // about 1.04 below the marker's origin, roughly 8 m above the spawn point.
  const struct {
    const char* name;
    vec3 at;
    vec3 size;
    float roll;
  } parts[] = {{"Plate", {0, 0.6f, 0}, {2.2f, 0.5f, 0.05f}, 0.0f},
               {"Point", {0, -0.4f, 0}, {0.9f, 0.9f, 0.05f}, 45.0f}};
  for (const auto& part : parts) {
    GameObject* piece = engine.createObject(part.name, marker->transform());
    piece->setLayer(Layers::kEffects);
    piece->transform()->setLocalPosition(part.at);
    piece->transform()->setLocalEulerAngles({0, 0, part.roll});
    auto* renderer = piece->addComponent<engine::MeshRenderer>();
    renderer->setMesh(MeshShapes::box(part.size, engine::colors::kWhite));
    renderer->setSharedMaterial(material);
    renderer->setCastShadows(false);
  }
}

}  // namespace

GameObject* MissionLayout::build(engine::Engine& engine, GameObject& layout, const LayoutPlan& plan,
                                 const LevelContext& context) {
  const LevelEntry& level = context.entry();
  // Checked before anything is created, so a refused level leaves no half-built spawner. It also
  // guards the front() call below.
  if (level.herd.empty() || plan.spawnPoints.empty()) return nullptr;
  const GameData& data = GameData::get();
  GameObject* root = engine.createObject("MissionHandler", layout.transform());
  auto* spawner = root->addComponent<MissionHandler>();

  // The handler's children must keep this order of creation: the introduction counts as the third
  // child, so a new holder belongs after it.
  GameObject* spawns = holder(engine, "Targets_Root", *root);
  for (std::size_t i = 0; i < plan.spawnPoints.size(); ++i) {
    GameObject* point = engine.createObject("Spawn " + std::to_string(i), spawns->transform());
    // spawnYaw is read with the same index, so the plan must hold a yaw for each spawn point.
    point->transform()->setPosition(plan.spawnPoints[i]);
    point->transform()->setEulerAngles({0, plan.spawnYaw[i], 0});
  }
  spawner->Targets_Root = spawns;
  GameObject* starts = holder(engine, "Player_Root", *root);
  GameObject* start = engine.createObject("Start", starts->transform());
  start->transform()->setPosition(plan.startPosition);
  start->transform()->setEulerAngles({0, plan.startYaw, 0});
  spawner->Player_Root = starts;

  // The third child: hidden once the player has read the objective.
  GameObject* introduction = holder(engine, "Introduction", *root);
  const vec3 first = plan.spawnPoints.front();
  GameObject* follower = engine.createObject("HerdCamera", introduction->transform());
  follower->setLayer(Layers::kIgnoreRays);
  follower->transform()->setPosition(first + vec3(0, 3.0f, 0));
  const vec3 fromHunter = first - plan.startPosition;
  // Yaw 0 faces +z, hence x before z. A herd 10 m along +x and 10 m along +z from the start gives
  // 45 degrees, so the preview looks the way the hunter would.
  follower->transform()->setEulerAngles({0, std::atan2(fromHunter.x, fromHunter.z) * kDegrees, 0});
  follower->addComponent<camera_script>();
  GameObject* lens = engine.createObject("HerdLens", follower->transform());
  lens->setLayer(Layers::kIgnoreRays);
  lens->transform()->setLocalPosition(kLensOffset);
  lens->transform()->setLocalEulerAngles({kLensPitch, 0, 0});
  auto* preview = lens->addComponent<engine::Camera>();
  preview->setRect(kPreview);
  preview->setFieldOfView(45.0f);
  preview->setNearClipPlane(0.3f);
  preview->setFarClipPlane(400.0f);
  // A higher depth draws later, which keeps the small picture on top of the main view.
  preview->setDepth(4.0f);
  spawner->CamControl = follower;
  addMarker(engine, *introduction, first);

  GameObject* herd = holder(engine, "Herd", *root);
  GameObject* bodies = holder(engine, "HerdDeadBodies", *root);
  for (const HerdMember& member : level.herd) {
    const AnimalKind& kind = data.animal(member.animal);
    // One set of dead bodies per member, shared by its roaming and its charging template.
    const auto dead = AnimalBuilder::buildDeadBodies(engine, kind, bodies->transform());
    GameObject* animal = AnimalBuilder::buildTemplate(engine, kind, herd->transform(), dead);
    WildlifeBuilder::setHitPoints(*animal, level.hitPoints(kind));
    // The herd roams; on a level with predators, its predators turn on the hunter.
    WildlifeBuilder::addRoaming(*animal, kind, kind.roamSpeed * level.speed);
    if (kind.aggressive && level.predators > 0) {
      GameObject* charging = WildlifeBuilder::buildAggressiveTemplate(
          engine, kind, herd->transform(), dead, kind.chaseSpeed * level.speed, level.reach);
      WildlifeBuilder::setHitPoints(*charging, level.hitPoints(kind));
      // Links the roamer to its charging form. The charging template stays out of TargetsObject,
      // so it is not counted as a further member of the herd.
      WildlifeBuilder::addChangeAi(*animal, *charging, level.reach);
    }
    // TargetsObject and TargetCount run in parallel: an animal and its count share an index.
    // Members of 3 and 2 animals give a total of 5.
    spawner->TargetsObject.emplace_back(animal);
    spawner->TargetCount.push_back(member.count);
    spawner->Total_TargetCount += member.count;
  }
  return root;
}

}  // namespace game
