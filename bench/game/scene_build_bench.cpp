// The frame that builds the real play scene, headless, for the lightest layout (level 0) and
// the densest forest (level 16): once with nothing kept (the navigation mesh must be built,
// off the frame), once with the mesh in the disk cache from an earlier run, and once with it
// in memory (a restarted level). After the build frame the game runs on, its briefing up,
// until the frame that takes the mesh up: "mesh_ready_ms" is how long after the start of the
// build frame that is, and "longest_loading_frame_ms" the longest of those frames, the one
// taking up the mesh included.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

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

using Clock = std::chrono::steady_clock;

enum class Kept { Nothing, Disk, Memory };

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A headless game engine with its systems and scenes, keeping meshes in `cache`.
std::unique_ptr<engine::Engine> gameEngine(const std::filesystem::path& folder,
                                           const std::filesystem::path& cache) {
  auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
  engine->addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(*engine);
  game::registerScenes(engine->scenes());
  engine->system<engine::NavSystem>()->setCacheFolder(cache);
  return engine;
}

// Plays the level's scene until its mesh is there.
void openLevel(engine::Engine& engine) {
  engine.scenes().load("Game_Play");
  engine.runFrame();
  engine.system<engine::NavSystem>()->waitForMesh();
  engine.runFrame();
}

// Longest a player's frames may wait for a mesh that never comes before the run is given up.
constexpr double kGiveUpMilliseconds = 60'000.0;

// range(0): the level; range(1): what is kept (Kept).
void PlaySceneBuildFrame(benchmark::State& state) {
  const auto kept = Kept(state.range(1));
  engine::Log::setStderr(false);
  const auto folder = std::filesystem::temp_directory_path() / "scopehunt-bench-scene-build";
  const auto cache = folder / "cache";
  std::filesystem::remove_all(folder);
  double readyTotal = 0.0;
  double longestFrame = 0.0;
  for (auto _ : state) {
    engine::StaticReset::resetAll();
    game::Global_Scripts::CurrLevelIndex = int(state.range(0));
    if (kept == Kept::Nothing) std::filesystem::remove_all(cache);
    // An earlier run leaves the mesh on disk.
    if (kept == Kept::Disk) openLevel(*gameEngine(folder, cache));
    std::unique_ptr<engine::Engine> engine = gameEngine(folder, cache);
    // An earlier play of the level in this run leaves it in memory.
    if (kept == Kept::Memory) openLevel(*engine);
    engine->scenes().load("Game_Play");
    const Clock::time_point start = Clock::now();
    engine->runFrame();
    state.SetIterationTime(millisecondsSince(start) / 1000.0);
    const engine::NavSystem& nav = *engine->system<engine::NavSystem>();
    while (nav.meshPending()) {
      if (millisecondsSince(start) > kGiveUpMilliseconds) {
        state.SkipWithError("the level's mesh never arrived");
        break;
      }
      const Clock::time_point frame = Clock::now();
      engine->runFrame();
      longestFrame = std::max(longestFrame, millisecondsSince(frame));
    }
    readyTotal += millisecondsSince(start);
  }
  state.counters["mesh_ready_ms"] = readyTotal / double(state.iterations());
  state.counters["longest_loading_frame_ms"] = longestFrame;
  engine::Log::setStderr(true);
  std::filesystem::remove_all(folder);
}

BENCHMARK(PlaySceneBuildFrame)
    ->ArgNames({"level", "kept"})
    ->ArgsProduct({{0, 16}, {int(Kept::Nothing), int(Kept::Disk), int(Kept::Memory)}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
