#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "prefs/data_folder.h"
#include "prefs/pref_store.h"
#include "prefs/safe_file.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "state/scene_list.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
  interrupted = 1;
}

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::uint64_t freshSeed() {
  std::random_device device;
  return (std::uint64_t(device()) << 32) | device();
}

constexpr double kFrameSeconds = 1.0 / 60.0;

// Runs the engine from the start scene; returns the number of frames run.
std::uint64_t runFrames(const std::filesystem::path& folder, std::optional<int> frames,
                        bool realTime) {
  engine::Engine engine(std::make_unique<engine::FixedClock>(kFrameSeconds));
  engine.addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(
      engine, realTime ? engine::AudioOutput::Device : engine::AudioOutput::Headless);
  game::registerScenes(engine.scenes());
  engine.scenes().load(game::SceneList::kStart);

  catchInterrupts();
  auto next = std::chrono::steady_clock::now();
  const auto frameLength = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(kFrameSeconds));
  for (int frame = 0; !frames || frame < *frames; ++frame) {
    if (interrupted || engine.quitRequested()) break;
    engine.runFrame();
    if (realTime) {
      // After a stall, carry on from now rather than racing to catch up.
      next = std::max(next + frameLength, std::chrono::steady_clock::now() - frameLength);
      std::this_thread::sleep_until(next);
    }
  }
  return engine.time().frame;
}

}  // namespace

int runGame(const Options& options) {
  std::filesystem::path folder =
      options.dataDir ? *options.dataDir : engine::defaultDataFolder("scopehunt");
  if (folder.empty()) {
    std::fputs("scopehunt: cannot find a home folder for the save; pass --data-dir DIR\n", stderr);
    return 1;
  }
  std::string error;
  if (!engine::createPrivateFolder(folder, error)) {
    std::fprintf(stderr, "scopehunt: %s\n", error.c_str());
    return 1;
  }
  engine::Log::openFile((folder / "scopehunt.log").string());

  // Until the window lands, a windowed run is a headless one kept to real time, so the
  // game's clocks still mean seconds.
  const bool realTime = !options.headless;
  if (!options.headless) {
    std::fputs("scopehunt: this build has no window yet; running headless (Ctrl-C quits)\n",
               stderr);
  }

  const std::uint64_t seed = options.seed ? *options.seed : freshSeed();
  engine::Random::seed(seed);
  engine::Log::info("scopehunt {} starting: seed {}, data folder {}", versionString(), seed,
                    folder.string());

  const std::uint64_t frames = runFrames(folder, options.frames, realTime);
  // After the engine is gone, so the store's last save can still log.
  engine::Log::info("scopehunt stopping after {} frames", frames);
  engine::Log::closeFile();
  return 0;
}

}  // namespace app
