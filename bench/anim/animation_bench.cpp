// What the animation step costs per model: a herd of clip players, each posing ten parts
// from two shared clips, with and without cross-fades under way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/animation.h"
#include "anim/animation_system.h"
#include "core/engine.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationSystem;
using engine::Engine;
using engine::GameObject;
using engine::PartCurve;
using engine::quat;
using engine::Transform;
using engine::vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kParts = 10;
constexpr int kKeys = 9;

// An animal's parts: a body, four legs of two segments each, and a head.
const char* const kPartNames[kParts] = {"body",   "leg_fl",  "shin_fl", "leg_fr",  "shin_fr",
                                        "leg_bl", "shin_bl", "leg_br",  "shin_br", "head"};
const int kParentOf[kParts] = {-1, 0, 1, 0, 3, 0, 5, 0, 7, 0};

// A looping gait: every part swings and bobs with its own phase.
AnimationClipPtr gait(const std::string& name, float length, float swing) {
  auto clip = std::make_shared<AnimationClip>(name, length, engine::WrapMode::Loop);
  for (int p = 0; p < kParts; ++p) {
    PartCurve curve;
    curve.part = kPartNames[p];
    for (int k = 0; k < kKeys; ++k) {
      const float t = length * float(k) / float(kKeys - 1);
      const float phase = 6.2831853f * float(k) / float(kKeys - 1) + float(p);
      curve.position.push_back({t, vec3(0.0f, 0.05f * std::sin(phase), 0.1f * float(p))});
      curve.rotation.push_back({t, engine::eulerToQuat(vec3(swing * std::sin(phase), 0, 0))});
    }
    clip->addCurve(std::move(curve));
  }
  return clip;
}

struct Herd {
  std::unique_ptr<Engine> engine;
  std::vector<Animation*> players;
};

Herd makeHerd(int count) {
  Herd herd;
  herd.engine = std::make_unique<Engine>();
  const AnimationClipPtr walk = gait("Walk", 1.0f, 20.0f);
  const AnimationClipPtr run = gait("Run", 0.6f, 40.0f);
  for (int i = 0; i < count; ++i) {
    GameObject* root = herd.engine->createObject("animal");
    Transform* parts[kParts];
    for (int p = 0; p < kParts; ++p) {
      Transform* parent = kParentOf[p] < 0 ? root->transform() : parts[kParentOf[p]];
      parts[p] = herd.engine->createObject(kPartNames[p], parent)->transform();
    }
    auto* animation = root->addComponent<Animation>();
    animation->addClip(walk);
    animation->addClip(run);
    animation->play("Walk");
    herd.players.push_back(animation);
  }
  return herd;
}

// Every model switches gait every 30 frames with a 0.3 s fade, staggered so that at any
// frame about 60% of them blend two clips. As a roaming animal does, each asks for its gait
// by cross-fade every frame; that call is timed with the step.
void BM_AnimateHerd(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool crossFades = state.range(1) != 0;
  Herd herd = makeHerd(count);
  AnimationSystem& system = AnimationSystem::of(*herd.engine);
  system.animate(kFrame);  // parts found, rest poses taken
  std::vector<bool> running(std::size_t(count), false);
  long frame = 0;
  for (auto _ : state) {
    if (crossFades) {
      for (int i = 0; i < count; ++i) {
        const auto at = std::size_t(i);
        if ((frame + i) % 30 == 0) running[at] = !running[at];
        herd.players[at]->crossFade(running[at] ? "Run" : "Walk", 0.3f);
      }
    }
    system.animate(kFrame);
    ++frame;
  }
  state.counters["per_model"] =
      benchmark::Counter(double(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimateHerd)
    ->ArgNames({"models", "crossfades"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
