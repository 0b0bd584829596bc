// Ray casts and character moves on a hunting ground of 500 x 500 m.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/engine.h"
#include "core/log.h"
#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/character_controller.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/sphere_collider.h"
#include "physics/terrain_collider.h"

namespace {

using namespace engine;

constexpr float kGround = 500.0f;

// An engine with `colliders` boxes, spheres and upright capsules (rocks, stumps, trees)
// scattered over the ground, and optionally a 513 x 513 rolling terrain under them.
struct Scene {
  Scene(int colliders, bool withTerrain) {
    Log::setStderr(false);
    engine = std::make_unique<Engine>();
    world = &PhysicsWorld::of(*engine);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-kGround / 2, kGround / 2);
    std::uniform_real_distribution<float> size(0.5f, 3.0f);
    if (withTerrain) {
      terrain = engine->createObject("terrain")->addComponent<TerrainCollider>();
      terrain->transform()->setPosition(vec3(-kGround / 2, 0, -kGround / 2));
      const int samples = 513;
      std::vector<float> heights;
      heights.reserve(samples * samples);
      for (int row = 0; row < samples; ++row) {
        for (int column = 0; column < samples; ++column) {
          heights.push_back(2.0f * std::sin(column * 0.05f) * std::cos(row * 0.04f));
        }
      }
      terrain->setSize(vec2(kGround));
      terrain->setHeights(samples, samples, std::move(heights));
    }
    for (int i = 0; i < colliders; ++i) {
      GameObject* object = engine->createObject("prop");
      object->setLayer(9);
      const float x = across(random);
      const float z = across(random);
      const float ground = terrain ? terrain->heightAt(x, z) : 0.0f;
      const float s = size(random);
      object->transform()->setPosition(vec3(x, ground + s * 0.5f, z));
      switch (i % 3) {
        case 0:
          object->addComponent<BoxCollider>()->setSize(vec3(s, s, s * 0.7f));
          object->transform()->setEulerAngles(vec3(0, float(i % 90), 0));
          break;
        case 1:
          object->addComponent<SphereCollider>()->setRadius(s * 0.5f);
          break;
        default: {
          auto* trunk = object->addComponent<CapsuleCollider>();
          trunk->setRadius(0.3f);
          trunk->setHeight(s * 3.0f);
          break;
        }
      }
    }
    world->syncTransforms();
  }
  ~Scene() { Log::setStderr(true); }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  TerrainCollider* terrain = nullptr;
};

// Rays from eye height in random, nearly level directions, as aim and bullet rays go.
struct Rays {
  explicit Rays(int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-kGround / 2, kGround / 2);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> tilt(-0.05f, 0.01f);
    for (int i = 0; i < count; ++i) {
      const float a = turn(random);
      origins.emplace_back(across(random), 3.0f, across(random));
      directions.push_back(glm::normalize(vec3(std::cos(a), tilt(random), std::sin(a))));
    }
  }
  std::vector<vec3> origins;
  std::vector<vec3> directions;
};

void raycastClosest(benchmark::State& state) {
  Scene scene(int(state.range(0)), state.range(1) != 0);
  Rays rays(1024);
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    auto hit =
        scene.world->raycast(rays.origins[i], rays.directions[i], 2000.0f, allLayersExcept(2));
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
    i = (i + 1) & 1023;
  }
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(raycastClosest)
    ->ArgNames({"colliders", "terrain"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

void raycastThroughEverything(benchmark::State& state) {
  Scene scene(int(state.range(0)), state.range(1) != 0);
  Rays rays(1024);
  std::size_t i = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    auto all =
        scene.world->raycastAll(rays.origins[i], rays.directions[i], 2000.0f, allLayersExcept(2));
    hits += all.size();
    benchmark::DoNotOptimize(all);
    i = (i + 1) & 1023;
  }
  state.counters["hits per ray"] = double(hits) / double(state.iterations());
}
BENCHMARK(raycastThroughEverything)
    ->ArgNames({"colliders", "terrain"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

// One frame of a herd: every controller takes one step over the terrain, pressing down as a
// roaming animal does, among `obstacles` props, then the rest of an engine frame (its
// physics step brings moved colliders up to date, keeps the tree in shape and checks
// triggers).
void characterMoves(benchmark::State& state) {
  const int animals = int(state.range(0));
  Scene scene(int(state.range(1)), true);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> across(-kGround / 2 + 20, kGround / 2 - 20);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  std::vector<CharacterController*> herd;
  std::vector<vec3> headings;
  for (int i = 0; i < animals; ++i) {
    GameObject* animal = scene.engine->createObject("deer");
    animal->setLayer(10);
    const float x = across(random);
    const float z = across(random);
    animal->transform()->setPosition(vec3(x, scene.terrain->heightAt(x, z) + 0.5f, z));
    auto* controller = animal->addComponent<CharacterController>();
    controller->setHeight(1.6f);
    controller->setRadius(0.4f);
    controller->setCenter(vec3(0, 0.8f, 0));
    herd.push_back(controller);
    const float a = turn(random);
    // 6 m/s at 60 frames a second.
    headings.emplace_back(std::cos(a) * 0.1f, -0.05f, std::sin(a) * 0.1f);
  }
  // One fixed step per frame; the first frame brings the world up to date with the herd.
  scene.engine->time().fixedDeltaTime = 1.0 / 60.0;
  scene.engine->runFrame();
  for (auto* controller : herd) controller->move(vec3(0, -0.1f, 0));
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < herd.size(); ++i) {
      // Turn round every 200 frames (20 m) so the herd stays on the terrain.
      const float sign = (frame / 200) % 2 ? -1.0f : 1.0f;
      vec3 step = headings[i];
      step.x *= sign;
      step.z *= sign;
      herd[i]->move(step);
    }
    scene.engine->runFrame();
    ++frame;
  }
  int grounded = 0;
  for (auto* controller : herd) grounded += controller->isGrounded();
  state.counters["grounded share"] = double(grounded) / double(animals);
  state.counters["ns per move"] =
      benchmark::Counter(double(animals) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(characterMoves)
    ->ArgNames({"controllers", "obstacles"})
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Args({1000, 10000})
    ->Unit(benchmark::kMicrosecond);

// One physics step of slow motion (2 microseconds) among 1,000 props on the terrain, with
// `bodies` shell cases in flight: the cost of a step follows the bodies, not the scene.
void slowMotionStep(benchmark::State& state) {
  Scene scene(1000, true);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* shell = scene.engine->createObject("shell");
    shell->transform()->setPosition(vec3(float(i), scene.terrain->heightAt(float(i), 0) + 1, 0));
    shell->addComponent<BoxCollider>()->setSize(vec3(0.02f, 0.02f, 0.06f));
    auto* body = shell->addComponent<Rigidbody>();
    body->setMass(0.01f);
    body->addForce(vec3(2, 1, 0), ForceMode::Impulse);
  }
  scene.world->syncTransforms();
  for (auto _ : state) scene.world->physicsStep(2e-6);
}
BENCHMARK(slowMotionStep)->ArgName("bodies")->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kNanosecond);

}  // namespace
