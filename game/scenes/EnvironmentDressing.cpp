/*
 * Adds scenery, weather and sound to a level that is already built, then gives a Game_Handler the
 * renderers and materials it needs to change the look. Control runs through build in one
 * direction: the helpers first create named objects below the layout or the player, and group then
 * finds renderers again by those names. The names are therefore the only link between the two
 * halves, and objects created after the grouping would belong to no group. Static meshes and
 * materials are built once and shared by the objects that use them, while the lens and snow
 * materials are obtained anew on each build.
 */
#include "scenes/EnvironmentDressing.h"

#include <random>
#include <string_view>

#include "audio/audio_source.h"
#include "content/EnvironmentLook.h"
#include "content/MeshShapes.h"
#include "content/PropBuilder.h"
#include "content/SoundBank.h"
#include "content/WaterBuilder.h"
#include "core/transform.h"
#include "level/FanRotate.h"
#include "level/Game_Handler.h"
#include "level/Rotate.h"
#include "level/script.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/render_settings.h"
#include "state/Layers.h"

namespace game {

namespace {

using engine::GameObject;
using engine::vec3;

// How much of an upward-facing surface each group shows white in the snow.
constexpr float kCliffCover = 0.7f;
constexpr float kDirtCover = 0.55f;
constexpr float kBrushCover = 0.85f;
constexpr float kTreeCover = 0.75f;
constexpr float kWallCover = 0.8f;
constexpr float kPipeCover = 0.8f;
constexpr float kTerrainCover = 0.95f;
constexpr float kFacadeCover = 0.6f;
// Ground cover per layout: small and cheap, drawn instanced.
constexpr int kBrushClumps = 70;
constexpr int kDirtPatches = 18;

// Each call makes a separate material, so callers keep the result in a static and share it among
// their objects.
std::shared_ptr<engine::Material> plain(const char* name, engine::Color color) {
  auto material = std::make_shared<engine::Material>("Standard");
  material->setName(name);
  material->setColor(color);
  return material;
}

// Makes a visible object with a mesh and a material and nothing else. It adds no collider itself,
// which the ground cover depends on.
GameObject* drawn(engine::Engine& engine, engine::Transform* parent, const char* name, vec3 at,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  GameObject* object = engine.createObject(name, parent);
  object->setLayer(Layers::kProps);
  // This is a world position. Callers that place a part relative to its parent pass {} here and
  // set the local position afterwards.
  object->transform()->setPosition(at);
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  renderer->setMesh(std::move(mesh));
  renderer->setSharedMaterial(std::move(material));
  return object;
}

// Low brush and bare dirt: drawn only, with no collider, so they stop neither bullets nor
// animals and do not hide an animal's body from the hunter.
void addGroundCover(engine::Engine& engine, GameObject& layout, const LayoutPlan& plan,
                    unsigned seed) {
  // Being below the layout matters: group searches the layout's children and must find the clumps
  // and patches there.
  GameObject* cover = engine.createObject("GroundCover", layout.transform());
  // The generator is seeded from the level's own seed, so a level draws the same number sequence
  // each time it is built. An extra draw anywhere below shifts everything placed after it. The
  // multiplication is unsigned and may wrap without harm.
  std::mt19937 random(seed * 104729u + 7u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Keeps the cover 6 units inside the edge of a ground centred on the origin: a size of 100 gives
  // 50 - 6 = 44, so spots fall between -44 and 44 on both axes.
  const float half = plan.shape.size * 0.5f - 6.0f;
  const glm::vec2 start(plan.startPosition.x, plan.startPosition.z);
  // Draws a random spot on the ground. After 20 rejected draws it gives up with nullopt, and the
  // caller skips that piece, so the clump and patch counts are upper limits and the search always
  // ends.
  auto spot = [&]() -> std::optional<vec3> {
    for (int tries = 0; tries < 20; ++tries) {
      const glm::vec2 p((unit(random) * 2.0f - 1.0f) * half, (unit(random) * 2.0f - 1.0f) * half);
      // Leaves a circle of 6 units round the hunter's start bare. The distance is measured on the
      // flat, ignoring height.
      if (glm::length(p - start) < 6.0f) continue;
      // The second component of p is the world's z; the height comes from the same shape the
      // layout plan describes.
      return vec3(p.x, plan.shape.heightAt(p.x, p.y), p.y);
    }
    return std::nullopt;
  };
  static const auto brushMesh =
      MeshShapes::ellipsoid({0.7f, 0.35f, 0.7f}, engine::colors::kWhite, 7, 4);
  static const auto dirtMesh = MeshShapes::cylinder(1.0f, 0.9f, 0.06f, engine::colors::kWhite, 10);
  static const auto brush = plain("brush", {0.24f, 0.36f, 0.16f, 1.0f});
  static const auto dirt = plain("dirt edge", {0.36f, 0.29f, 0.2f, 1.0f});
  for (int i = 0; i < kBrushClumps; ++i) {
    if (auto at = spot()) {
      GameObject* clump = drawn(engine, cover->transform(), "GroundBrush", *at, brushMesh, brush);
      // The width scale runs from 0.6 to 1.4, and the height is 0.7 to 1.2 times that. Two draws
      // of 0.5 give a width of 1.0 and a height of 0.95.
      const float size = 0.6f + unit(random) * 0.8f;
      clump->transform()->setLocalScale(vec3(size, size * (0.7f + 0.5f * unit(random)), size));
    }
  }
  for (int i = 0; i < kDirtPatches; ++i) {
    if (auto at = spot()) {
      GameObject* patch =
          drawn(engine, cover->transform(), "DirtEdge", *at - vec3(0, 0.02f, 0), dirtMesh, dirt);
      // Patches are 1.5 to 4 units in scale and 0.6 to 1 times as deep as wide. The y scale stays
      // 1 so that a large patch does not become a thick one, and the random turn keeps the ovals
      // from lining up.
      const float size = 1.5f + unit(random) * 2.5f;
      patch->transform()->setLocalScale({size, 1.0f, size * (0.6f + 0.4f * unit(random))});
      patch->transform()->setEulerAngles({0, 360.0f * unit(random), 0});
    }
  }
}

// The building fronts of the layout: the holders of their drawn fronts.
std::vector<engine::Transform*> buildingFronts(GameObject& layout) {
  // The holders are gathered into a list first, so callers can add children to them without
  // changing the hierarchy being searched.
  std::vector<engine::Transform*> fronts;
  for (engine::MeshRenderer* renderer :
       layout.getComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Transform* holder = renderer->transform()->parent();
    if (holder && renderer->gameObject()->name() == "FacadeFront") fronts.push_back(holder);
  }
  return fronts;
}

// A ventilator turning in the top corner of each building front.
void addFans(engine::Engine& engine, GameObject& layout) {
  static const auto hubMesh = MeshShapes::cylinder(0.25f, 0.25f, 0.2f, engine::colors::kWhite, 8);
  static const auto bladeMesh = MeshShapes::box({0.25f, 1.6f, 0.05f}, engine::colors::kWhite);
  static const auto metal = plain("fan", {0.3f, 0.32f, 0.34f, 1.0f});
  // Varies the starting angle so that neighbouring fans do not turn in step: the first four start
  // at 0, 37, 74 and 111 % 90 = 21 degrees.
  int count = 0;
  for (engine::Transform* facade : buildingFronts(layout)) {
    GameObject* fan = engine.createObject("Fan", facade);
    fan->setLayer(Layers::kProps);
    fan->transform()->setLocalPosition({4.5f, 7.6f, -0.5f});
    fan->transform()->setLocalEulerAngles({0, 0, float(count * 37 % 90)});
    auto* spin = fan->addComponent<FanRotate>();
    spin->speed = 6.0f;
    spin->RotateAxis = FanRotate::Axis::Z;
    GameObject* hub = drawn(engine, fan->transform(), "FanHub", {}, hubMesh, metal);
    hub->transform()->setLocalPosition({0, 0, -0.1f});
    // The cylinder stands along its own y; this quarter turn lays it along z, the axis the fan
    // spins about.
    hub->transform()->setLocalEulerAngles({90, 0, 0});
    for (int blade = 0; blade < 3; ++blade) {
      GameObject* arm = drawn(engine, fan->transform(), "FanBlade", {}, bladeMesh, metal);
      // The angle has to be set before the position, which is worked out from it. The offset of
      // 0.8 is half the blade mesh's 1.6, so each blade reaches outward from the hub. At 120
      // degrees the centre lies 0.4 below the hub and about 0.69 to one side.
      arm->transform()->setLocalEulerAngles({0, 0, 120.0f * float(blade)});
      arm->transform()->setLocalPosition(arm->transform()->localRotation() * vec3(0, 0.8f, 0));
    }
    ++count;
  }
}

// A turbine vent on the roof of each building front, spun by the breeze about its upright.
void addRoofVents(engine::Engine& engine, GameObject& layout) {
  static const auto capMesh = MeshShapes::cylinder(0.45f, 0.3f, 0.35f, engine::colors::kWhite, 10);
  static const auto finMesh = MeshShapes::box({0.05f, 0.5f, 0.32f}, engine::colors::kWhite);
  static const auto metal = plain("roof vent", {0.55f, 0.57f, 0.6f, 1.0f});
  for (engine::Transform* facade : buildingFronts(layout)) {
    GameObject* vent = engine.createObject("RoofVent", facade);
    vent->setLayer(Layers::kProps);
    vent->transform()->setLocalPosition({-3.5f, 9.0f, 0.0f});
    // No speed or axis is set here, so the component's own defaults decide how the vent turns.
    vent->addComponent<Rotate>();
    GameObject* cap = drawn(engine, vent->transform(), "VentCap", {}, capMesh, metal);
    cap->transform()->setLocalPosition({0, 0.55f, 0});
    // Fins round the drum: what shows it turning.
    for (int fin = 0; fin < 6; ++fin) {
      GameObject* blade = drawn(engine, vent->transform(), "VentFin", {}, finMesh, metal);
      // As with the fan blades, the turn comes first because the position is rotated by it. Six
      // fins stand 60 degrees apart, 0.32 from the axis; turning about y leaves their height at
      // 0.25.
      blade->transform()->setLocalEulerAngles({0, 60.0f * float(fin), 0});
      blade->transform()->setLocalPosition(blade->transform()->localRotation() *
                                           vec3(0.32f, 0.25f, 0));
    }
  }
}

// Particles falling around the hunter, with a looping sound; inactive unless `active`.
GameObject* weather(engine::Engine& engine, GameObject& player, const char* name, bool snow) {
  // As a child of the player the emitter goes wherever the hunter goes, 14 units up and 6 ahead.
  GameObject* cloud = engine.createObject(name, player.transform());
  cloud->setLayer(Layers::kIgnoreRays);
  cloud->transform()->setLocalPosition({0, 14.0f, 6.0f});
  cloud->transform()->setLocalEulerAngles({90, 0, 0});  // the emitter's forward points down
  auto* fall = cloud->addComponent<engine::ParticleSystem>();
  fall->looping = true;
  // Particles already in the air stay where they are in the world; in local space they would swing
  // round with each turn of the hunter.
  fall->simulationSpace = engine::SimulationSpace::World;
  fall->shapeRadius = 22.0f;
  if (snow) {
    // Flakes drift down slowly and spread wider than rain.
    fall->startLifetime = 6.0f;
    fall->startSpeed = 2.2f;
    fall->startSize = 0.12f;
    fall->startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    fall->endColor = {0.95f, 0.97f, 1.0f, 0.6f};
    fall->gravityModifier = 0.02f;
    // At 160 a second living 6 seconds, about 960 flakes are in the air, just under the limit of
    // 1000. Raise the limit along with the rate or the lifetime, or the fall will thin out.
    fall->rateOverTime = 160.0f;
    fall->coneAngle = 25.0f;
    fall->maxParticles = 1000;
  } else {
    // Drops fall fast enough to be seen as streaks, not dots.
    fall->startLifetime = 1.4f;
    // Speed alone carries a drop 11 × 1.4 = 15.4 units in its life, more than the 14 units the
    // emitter hangs above the player's origin.
    fall->startSpeed = 11.0f;
    fall->startSize = 0.025f;
    fall->streakSeconds = 0.04f;
    fall->startColor = {0.75f, 0.8f, 0.88f, 0.55f};
    fall->endColor = {0.75f, 0.8f, 0.88f, 0.35f};
    fall->gravityModifier = 0.4f;
    // About 350 × 1.4 = 490 drops live at once, below the limit of 600.
    fall->rateOverTime = 350.0f;
    fall->coneAngle = 4.0f;
    fall->maxParticles = 600;
  }
  // The sound sits on the emitter's object, so switching that object on or off takes the particles
  // and their sound together.
  auto* sound = cloud->addComponent<engine::AudioSource>();
  sound->setClip(SoundBank::get().clip(snow ? "snow_wind" : "rain"));
  sound->setLoop(true);
  sound->setVolume(snow ? 0.45f : 0.35f);
  sound->setPlayOnAwake(true);
  return cloud;
}

// The forest's ambience has an object of its own, apart from the rain, so that each can be
// switched without the other.
GameObject* forestSound(engine::Engine& engine, GameObject& player) {
  GameObject* holder = engine.createObject("ForestSound", player.transform());
  holder->setLayer(Layers::kIgnoreRays);
  auto* ambience = holder->addComponent<engine::AudioSource>();
  ambience->setClip(SoundBank::get().clip("forest_ambience"));
  ambience->setLoop(true);
  ambience->setVolume(0.5f);
  ambience->setPlayOnAwake(true);
  return holder;
}

// A glass lens over the front of every rifle scope, sharing the one scope material.
std::shared_ptr<engine::Material> addScopeLenses(engine::Engine& engine, GameObject& player) {
  // Unlike the static mesh below, this material is made on each call. It is returned for the
  // handler to hold, and a change made through it shows on all the lenses at once.
  auto lens = std::make_shared<engine::Material>("Standard");
  lens->setName("scope lens");
  lens->setColor({0.05f, 0.07f, 0.1f, 1.0f});
  lens->setFloat("_ReflectAmount", 0.7f);
  static const auto lensMesh = MeshShapes::cylinder(1.0f, 1.0f, 0.004f, engine::colors::kWhite, 12);
  // The tubes are collected before any lens is added, because each lens brings a new renderer
  // below the player. Renderers without a mesh are left out since the bounds are needed next.
  std::vector<engine::MeshRenderer*> scopes;
  for (engine::MeshRenderer* renderer :
       player.getComponentsInChildren<engine::MeshRenderer>(true)) {
    if (renderer->gameObject()->name() == "Scope" && renderer->mesh()) scopes.push_back(renderer);
  }
  for (engine::MeshRenderer* tube : scopes) {
    // The tube runs along its mesh's longest side: a glass disc closes each end.
    const engine::Bounds bounds = tube->mesh()->bounds();
    const glm::vec3 half = bounds.extents();
    // Picks the index of the longest axis, with ties going to z first and then to x. Half extents
    // of (0.02, 0.02, 0.15) give 2, the z axis.
    const int along = half.z >= half.x && half.z >= half.y ? 2 : (half.x >= half.y ? 0 : 1);
    const float across = along == 1 ? std::max(half.x, half.z) : std::max(half.x, half.y);
    // For those extents the radius is 0.02 × 0.92 = 0.0184. The floor of 0.005 keeps the disc from
    // vanishing on a very thin mesh.
    const float radius = std::max(across * 0.92f, 0.005f);
    // The disc mesh lies across its own y; turned to lie across the tube.
    const glm::vec3 turn =
        along == 2 ? glm::vec3(90, 0, 0) : (along == 0 ? glm::vec3(0, 0, 90) : glm::vec3(0.0f));
    for (const float end : {bounds.min()[along] - 0.001f, bounds.max()[along] - 0.003f}) {
      glm::vec3 at = bounds.center();
      // The lens stays centred on the other two axes; only the coordinate along the tube moves to
      // the end.
      at[along] = end;
      GameObject* glass = engine.createObject("ScopeLens", tube->transform());
      // Taking the tube's layer makes whatever is decided by layer treat the lens and its scope
      // alike.
      glass->setLayer(tube->gameObject()->layer());
      // Position, turn and scale are local, in the space of the tube's mesh bounds, so the lens
      // follows the rifle and any scaling of the tube.
      glass->transform()->setLocalPosition(at);
      glass->transform()->setLocalEulerAngles(turn);
      glass->transform()->setLocalScale({radius, 1.0f, radius});
      auto* renderer = glass->addComponent<engine::MeshRenderer>();
      renderer->setMesh(lensMesh);
      renderer->setSharedMaterial(lens);
      renderer->setCastShadows(false);
    }
  }
  return lens;
}

// The renderers of the layout whose object has one of `names`.
Game_Handler::Renderers group(GameObject& layout, std::initializer_list<std::string_view> names) {
  // Names must match exactly. A name that nothing in the layout bears simply adds nothing, so a
  // misspelling shows up as an empty group rather than an error.
  Game_Handler::Renderers found;
  for (engine::MeshRenderer* renderer :
       layout.getComponentsInChildren<engine::MeshRenderer>(true)) {
    const std::string& name = renderer->gameObject()->name();
    for (std::string_view wanted : names) {
      if (name == wanted) {
        found.emplace_back(renderer);
        // Stops at the first match, so a renderer enters the group once even if a name is listed
        // twice.
        break;
      }
    }
  }
  return found;
}

// Derives one snow material for a whole group from the forest material of its first renderer. In a
// group with mixed materials, such as walls with fans and vents, the first one found is the model
// for all. An empty group passes a null material on to snowVersion.
std::shared_ptr<engine::Material> snowFor(const Game_Handler::Renderers& renderers, float cover,
                                          const char* name) {
  const engine::Material* forest =
      renderers.empty() || !renderers.front() ? nullptr : renderers.front()->sharedMaterial().get();
  return EnvironmentLook::snowVersion(forest, cover, name);
}

// A paler sky and whiter haze: the snow's weather.
void snowSky() {
  // Without a skybox only the fog changes. Both settings belong to the scene as a whole, not to an
  // object of this class.
  if (const auto& sky = engine::RenderSettings::skybox()) {
    sky->setColor("_Tint", {0.74f, 0.8f, 0.88f, 1.0f});
  }
  engine::RenderSettings::setFogColor({0.86f, 0.89f, 0.93f, 1.0f});
}

}  // namespace

void EnvironmentDressing::build(engine::Engine& engine, GameObject& layout, GameObject& player,
                                const LayoutEntry& entry, const LayoutPlan& plan) {
  // The ground cover, fans and vents have to exist before the groups are collected further down.
  addGroundCover(engine, layout, plan, entry.seed);
  // The water's reflection is chosen here, from the value Snow has while the scene is being built.
  WaterBuilder::build(
      engine, layout, entry, plan,
      Game_Handler::Snow ? EnvironmentLook::snowCube() : EnvironmentLook::forestCube());
  WaterBuilder::letBulletsThrough(engine);
  addFans(engine, layout);
  addRoofVents(engine, layout);
  engine.createObject("Sky")->addComponent<script>();

  GameObject* rain = weather(engine, player, "Raining", false);
  // weather and forestSound return active objects. Both are switched off at once and handed to the
  // handler, which holds them as Raining and ForestSound.
  rain->setActive(false);
  GameObject* forest = forestSound(engine, player);
  forest->setActive(false);
  // The snow's weather is the scene's own: present only when snow was chosen.
  if (Game_Handler::Snow) {
    // The result is not kept: the emitter belongs to the player's hierarchy and the handler gets
    // no reference to it.
    weather(engine, player, "Snowing", true);
    snowSky();
  }

  GameObject* holder = engine.createObject("Game_Handler");
  auto* handler = holder->addComponent<Game_Handler>();
  handler->Raining = rain;
  handler->ForestSound = forest;
  handler->ScopeMaterial = addScopeLenses(engine, player);
  // The order is part of the contract: the snow reflection is entry 0 and the forest reflection
  // entry 1.
  handler->ScopeCupemap = {EnvironmentLook::snowCube(), EnvironmentLook::forestCube()};
  handler->CliffMesh = group(layout, {"Rock"});
  handler->DirtEdgeMesh = group(layout, {"DirtEdge"});
  handler->GroundBrushMesh = group(layout, {"GroundBrush"});
  // The crowns carry the snow; the trunks keep their bark.
  handler->TreeMesh = group(layout, {"Crown"});
  // Fan and vent parts are listed with the walls, so the metal on a building turns white together
  // with it.
  handler->WallMesh = group(layout, {"WallBody", "FanHub", "FanBlade", "VentCap", "VentFin"});
  handler->PipeMesh = group(layout, {"PipeBody"});
  handler->TerrainMesh = group(layout, {"Terrain"});
  handler->TexFasedMesh = group(layout, {"FacadeFront"});
  // Each snow material is derived from its group, so these lines must follow the grouping above;
  // on a group still empty snowFor would find no forest material to start from.
  handler->SnowCliff = snowFor(handler->CliffMesh, kCliffCover, "snow cliff");
  handler->SnowDirtEdge = snowFor(handler->DirtEdgeMesh, kDirtCover, "snow dirt edge");
  handler->SnowGroudBrush = snowFor(handler->GroundBrushMesh, kBrushCover, "snow brush");
  handler->SnowTrees = snowFor(handler->TreeMesh, kTreeCover, "snow trees");
  handler->SnowWallRoof = snowFor(handler->WallMesh, kWallCover, "snow wall");
  handler->SnowPiper = snowFor(handler->PipeMesh, kPipeCover, "snow pipe");
  handler->SnowTerrain = snowFor(handler->TerrainMesh, kTerrainCover, "snow terrain");
  handler->SnowTexFased = snowFor(handler->TexFasedMesh, kFacadeCover, "snow facade");
}

}  // namespace game
