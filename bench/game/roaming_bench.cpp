// The roaming hunt: N animals, each an object with a character controller (height 2, radius
// 0.5) and the game's own roaming behaviour, on a 600 x 600 m ground, a flat box or a rolling
// terrain; every frame one closest-hit aim ray and one through-everything ray across the
// ground, in the engine's real frame on a fixed 1/60 s clock with one physics step a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "physics/box_collider.h"
#include "physics/character_controller.h"
#include "physics/physics_world.h"
#include "physics/terrain_collider.h"
#include "wildlife/Enemy.h"

namespace {

using namespace engine;

constexpr float kGround = 600.0f;
constexpr double kFrame = 1.0 / 60.0;

enum class Ground { Box, Terrain };

// The ground, the animals spread over it and the hunter's eye at its southern edge.
struct RoamingScene {
  RoamingScene(int animals, Ground kind) {
    Log::setStderr(false);
    engine = std::make_unique<Engine>(std::make_unique<FixedClock>(kFrame));
    engine->time().fixedDeltaTime = kFrame;
    Random::seed(7);
    physics = &PhysicsWorld::of(*engine);
    TerrainCollider* terrain = nullptr;
    if (kind == Ground::Box) {
      GameObject* ground = engine->createObject("ground");
      ground->transform()->setPosition({0, -0.5f, 0});
      ground->addComponent<BoxCollider>()->setSize({kGround, 1.0f, kGround});
    } else {
      terrain = engine->createObject("terrain")->addComponent<TerrainCollider>();
      terrain->transform()->setPosition({-kGround / 2, 0, -kGround / 2});
      const int samples = 257;
      std::vector<float> heights;
      heights.reserve(samples * samples);
      for (int row = 0; row < samples; ++row) {
        for (int column = 0; column < samples; ++column) {
          heights.push_back(4.0f * std::sin(float(column) * 0.07f) * std::cos(float(row) * 0.05f));
        }
      }
      terrain->setSize(vec2(kGround));
      terrain->setHeights(samples, samples, std::move(heights));
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-kGround / 2 + 5.0f, kGround / 2 - 5.0f);
    for (int i = 0; i < animals; ++i) {
      GameObject* animal = engine->createObject("animal");
      animal->setTag("Enemy");
      animal->setLayer(10);
      const float x = across(random);
      const float z = across(random);
      animal->transform()->setPosition({x, terrain ? terrain->heightAt(x, z) : 0.0f, z});
      auto* mover = animal->addComponent<CharacterController>();
      mover->setHeight(2.0f);
      mover->setRadius(0.5f);
      mover->setCenter({0, 1.0f, 0});
      animal->addComponent<game::Enemy>();
    }
    // Past the first decisions, so every animal is on its way.
    engine->runFrames(3);
  }

  // One frame of the hunt: the aim ray and the path ray, then the engine's frame.
  void frame() {
    const vec3 eye(0.0f, 6.0f, -kGround / 2 + 2.0f);
    const vec3 ahead = glm::normalize(vec3(0.05f, -0.01f, 1.0f));
    benchmark::DoNotOptimize(physics->raycast(eye, ahead, kGround));
    benchmark::DoNotOptimize(physics->raycastAll(eye, ahead, kGround));
    engine->runFrame();
  }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* physics = nullptr;
};

void roaming(benchmark::State& state, Ground kind) {
  const int animals = int(state.range(0));
  RoamingScene scene(animals, kind);
  for (auto _ : state) scene.frame();
  state.counters["animals"] = animals;
  state.counters["per_animal"] = benchmark::Counter(
      animals, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Roaming_Box(benchmark::State& state) {
  roaming(state, Ground::Box);
}
void BM_Roaming_Terrain(benchmark::State& state) {
  roaming(state, Ground::Terrain);
}

BENCHMARK(BM_Roaming_Box)
    ->ArgName("animals")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Roaming_Terrain)
    ->ArgName("animals")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
