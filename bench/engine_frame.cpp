// What one engine frame costs per behaviour, with the usual 0 to 2 fixed steps and with the
// hundreds of tiny steps a slow-motion shot leaves behind.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/clock.h"
#include "core/component.h"
#include "core/engine.h"
#include "core/log.h"

namespace {

// A behaviour whose every step does a little arithmetic, so the cost measured is the
// engine's walk, not the game's work.
class Ticker final : public engine::Behaviour {
  ENGINE_COMPONENT(Ticker)
  std::uint64_t updates = 0;
  std::uint64_t fixedUpdates = 0;
  std::uint64_t lateUpdates = 0;

 protected:
  void update() override { benchmark::DoNotOptimize(++updates); }
  void fixedUpdate() override { benchmark::DoNotOptimize(++fixedUpdates); }
  void lateUpdate() override { benchmark::DoNotOptimize(++lateUpdates); }
};

constexpr double kFrame = 1.0 / 60.0;

// An engine with `count` tickers that have all had their first frame.
std::unique_ptr<engine::Engine> sceneOfTickers(int count, Ticker*& first) {
  auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrame));
  first = nullptr;
  for (int i = 0; i < count; ++i) {
    Ticker* ticker = engine->createObject("ticker")->addComponent<Ticker>();
    if (!first) first = ticker;
  }
  engine->runFrames(2);
  return engine;
}

void BM_Frame(benchmark::State& state) {
  const int count = int(state.range(0));
  Ticker* first = nullptr;
  auto engine = sceneOfTickers(count, first);
  const std::uint64_t fixedBefore = first->fixedUpdates;
  for (auto _ : state) engine->runFrame();
  state.counters["behaviours"] = count;
  state.counters["fixed_steps_per_frame"] =
      double(first->fixedUpdates - fixedBefore) / double(state.iterations());
  // Seconds per behaviour per frame; printed with its SI prefix (n = nanoseconds).
  state.counters["per_behaviour"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A step length of 1/200 of a frame, so every frame runs 200 fixed steps.
void BM_FrameWith200FixedSteps(benchmark::State& state) {
  const int count = int(state.range(0));
  Ticker* first = nullptr;
  auto engine = sceneOfTickers(count, first);
  engine->time().fixedDeltaTime = kFrame / 200;
  engine->runFrame();
  const std::uint64_t fixedBefore = first->fixedUpdates;
  for (auto _ : state) engine->runFrame();
  state.counters["behaviours"] = count;
  state.counters["fixed_steps_per_frame"] =
      double(first->fixedUpdates - fixedBefore) / double(state.iterations());
  state.counters["per_behaviour"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith200FixedSteps)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
