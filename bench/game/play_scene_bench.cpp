// One frame of the real play scene, headless, for the levels with the most props and
// animals: what a frame of the game itself costs before anything is drawn.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "nav/nav_system.h"
#include "prefs/pref_store.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"

namespace {

void PlaySceneFrame(benchmark::State& state) {
  engine::StaticReset::resetAll();
  engine::Log::setStderr(false);
  const auto folder = std::filesystem::temp_directory_path() / "scopehunt-bench-play";
  engine::Engine engine(std::make_unique<engine::FixedClock>());
  engine.addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(engine);
  game::registerScenes(engine.scenes());
  game::Global_Scripts::CurrLevelIndex = int(state.range(0));
  engine.scenes().load("Game_Play");
  engine.runFrames(3);
  // Measured once the level is ready: its mesh is no longer being built beside the frames.
  engine.system<engine::NavSystem>()->waitForMesh();
  engine.runFrame();
  for (auto _ : state) engine.runFrame();
  state.counters["objects"] = double(engine.objects().size());
  state.counters["behaviours"] = double(engine.behaviourCount());
  engine::Log::setStderr(true);
  std::filesystem::remove_all(folder);
}

// Level 16 has the densest forest, 9 the most animals, 0 the lightest layout.
BENCHMARK(PlaySceneFrame)->Arg(0)->Arg(9)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
