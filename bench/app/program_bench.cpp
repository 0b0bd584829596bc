// The game as a player starts it, in a process of its own: the built-in player through
// levels 0 to 39 headless with seed 1 (wall time, game time, their ratio and the peak
// memory), first in a fresh data folder (the layouts' navigation meshes come from the build)
// and then again in the folder of that run; the peak memory of runs that draw; and the time
// from start to the end of the first frame of `--headless --frames 1`.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

// The game's fixed frame length headless.
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Run {
  bool ok = false;
  double wallSeconds = 0.0;
  double peakMegabytes = 0.0;
};

// Runs the game with `args`, its output thrown away; `windowed` lets it open its window
// off screen when there is no display to open it on.
Run runGame(const std::vector<std::string>& args, bool windowed = false) {
  std::vector<std::string> words{SCOPEHUNT_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> env;
  for (char** at = environ; *at; ++at) env.push_back(*at);
  std::string offscreen = "SDL_VIDEODRIVER=offscreen";
  if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    env.push_back(offscreen.data());
  }
  env.push_back(nullptr);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    }
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The frames the last run in `folder` says it ran, from its log's closing line.
double framesRun(const std::filesystem::path& folder) {
  std::ifstream log(folder / "scopehunt.log");
  const std::string marker = "stopping after ";
  double frames = 0.0;
  for (std::string line; std::getline(log, line);) {
    if (const auto at = line.find(marker); at != std::string::npos) {
      frames = std::atof(line.c_str() + at + marker.size());
    }
  }
  return frames;
}

// A new private folder of this run's own (mode 0700), so runs side by side never share one.
std::filesystem::path freshFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// range(0): 0 for a fresh data folder, 1 for one an earlier run left its meshes in.
void AutoplayLevels0To39(benchmark::State& state) {
  const bool cached = state.range(0) == 1;
  const auto folder = freshFolder("scopehunt-bench-autoplay");
  const std::vector<std::string> args{"--headless", "--autoplay", "--levels",   "0-39",
                                      "--seed",     "1",          "--data-dir", folder.string()};
  if (cached) runGame(args);
  Run run;
  for (auto _ : state) {
    // Only the log of the measured run is read.
    std::filesystem::remove(folder / "scopehunt.log");
    run = runGame(args);
    state.SetIterationTime(run.wallSeconds);
  }
  if (!run.ok) state.SkipWithError("the game did not finish with status 0");
  const double gameSeconds = framesRun(folder) * kFrameSeconds;
  state.counters["wall_s"] = run.wallSeconds;
  state.counters["game_s"] = gameSeconds;
  state.counters["ratio"] = gameSeconds / run.wallSeconds;
  state.counters["peak_mb"] = run.peakMegabytes;
  std::filesystem::remove_all(folder);
}
BENCHMARK(AutoplayLevels0To39)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The peak memory of a run that draws: the main menu in a window for 300 frames (5 s), and
// the built-in player through levels 0 to 9 headless saving the pictures of its key moments.
void PeakMemoryDrawing(benchmark::State& state) {
  const bool pictures = state.range(0) == 1;
  const auto folder = freshFolder("scopehunt-bench-drawing");
  const auto shots = folder / "pictures";
  Run run;
  for (auto _ : state) {
    run = pictures ? runGame({"--headless", "--autoplay", "--levels", "0-9", "--seed", "1",
                              "--data-dir", folder.string(), "--screenshots", shots.string()})
                   : runGame({"--frames", "300", "--data-dir", folder.string()}, true);
    state.SetIterationTime(run.wallSeconds);
  }
  if (!run.ok) state.SkipWithError("the game did not finish with status 0");
  state.counters["peak_mb"] = run.peakMegabytes;
  std::filesystem::remove_all(folder);
}
BENCHMARK(PeakMemoryDrawing)
    ->ArgName("pictures")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh data folder each time, as on a first start.
    const auto folder = freshFolder("scopehunt-bench-first-frame");
    const Run run = runGame({"--headless", "--frames", "1", "--data-dir", folder.string()});
    std::filesystem::remove_all(folder);
    if (!run.ok) state.SkipWithError("the game did not finish with status 0");
    state.SetIterationTime(run.wallSeconds);
  }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
