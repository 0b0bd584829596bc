#include "app/game_app.h"

#include "app/analytics_report.h"
#include "app/autoplay_run.h"
#include "app/display.h"
#include "app/frame_loop.h"
#include "app/key_moment_watcher.h"
#include "app/menu_moment_watcher.h"
#include "app/play_preview.h"
#include "app/roster_gallery.h"
#include "app/screenshot_scheduler.h"
#include "app/start_checks.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "analytics/analytics.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "input/input.h"
#include "input/input_system.h"
#include "level/Game_Handler.h"
#include "nav/nav_system.h"
#include "prefs/data_folder.h"
#include "prefs/folder_lock.h"
#include "prefs/pref_store.h"
#include "prefs/safe_file.h"
#include "render/auto_render_scale.h"
#include "render/quality_settings.h"
#include "render/render_system.h"
#include "scenes/GameSystems.h"
#include "scenes/PlayScene.h"
#include "scenes/build_list.h"
#include "services/device_settings.h"
#include "services/screen.h"
#include "state/Global_Scripts.h"
#include "state/pref_keys.h"
#include "state/scene_list.h"

namespace app {

namespace {

// The signal that stopped the run, 0 while none came.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int signal) {
  interrupted = signal;
}

// 130 after Ctrl-C, 143 after a termination request, as shells report a stopped program.
int interruptedStatus() {
  return interrupted == SIGTERM ? 128 + SIGTERM : kInterruptedExitCode;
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

// A window for a windowed run, an off-screen picture for a headless run that saves
// screenshots, nothing otherwise. A window that cannot open leaves the run headless.
std::unique_ptr<Display> openDisplay(engine::Engine& engine, const Options& options) {
  std::string error;
  if (!options.headless) {
    engine::WindowSettings settings;
    settings.fullscreen = options.fullscreen;
    if (options.size) {
      settings.width = options.size->width;
      settings.height = options.size->height;
    }
    if (auto window = Display::open(engine, Display::Kind::Window, error, settings)) return window;
    std::fprintf(stderr, "scopehunt: no window (%s); running headless (Ctrl-C quits)\n",
                 error.c_str());
    return nullptr;
  }
  if (!options.screenshots) return nullptr;
  if (options.size) engine::Screen::setSize(options.size->width, options.size->height);
  if (auto offscreen = Display::open(engine, Display::Kind::Offscreen, error)) return offscreen;
  std::fprintf(stderr, "scopehunt: no off-screen pictures (%s); screenshots are skipped\n",
               error.c_str());
  return nullptr;
}

// Looks at the first level and the most wooded one (layout 16, some 180 trees) and saves
// their pictures, then a picture of each kind of animal; returns the exit status.
int previewLevels(engine::Engine& engine, const Display& display, const Options& options) {
  ScreenshotScheduler screenshots(*options.screenshots,
                                  [&display](const std::string& path, std::string& error) {
                                    return display.captureFrame(path, error);
                                  });
  int status = 0;
  for (int level : {0, 15}) {
    if (interrupted) break;
    const PreviewResult result = PlayPreview::run(engine, display, screenshots, level);
    if (!result.ok) {
      std::fprintf(stderr, "scopehunt: level %d preview stopped: %s\n", level + 1,
                   result.error.c_str());
      status = 1;
      continue;
    }
    std::fputs(fmt::format("level {}: {:.1f} ms a frame, {} draw calls, {} triangles\n", level + 1,
                           result.frameMilliseconds, result.drawCalls, result.triangles)
                   .c_str(),
               stdout);
  }
  // Then one picture of every kind of the roster through the scope.
  if (!interrupted) {
    const std::string missing = RosterGallery::run(engine, screenshots);
    if (!missing.empty()) {
      std::fprintf(stderr, "scopehunt: no gallery picture of %s\n", missing.c_str());
      status = 1;
    }
  }
  const std::size_t failed = std::size_t(display.finishPictures());
  std::fputs(fmt::format("scopehunt: {} screenshots in {}\n", screenshots.written().size() - failed,
                         screenshots.folder().string())
                 .c_str(),
             stdout);
  return status;
}

// What a run's frames use, kept together off the stack: in a browser the frames come after the
// function that set them up has returned.
struct FrameRun {
  FrameRun(const std::filesystem::path& folder, Options runOptions)
      : options(std::move(runOptions)),
        engine(std::make_unique<engine::FixedClock>(kFrameSeconds)),
        keyShotsFolder(folder / "screenshots") {}

  const Options options;
  engine::Engine engine;
  // Made after the engine, so it goes first and takes its GPU objects with it.
  std::unique_ptr<Display> display;
  std::unique_ptr<AutoplayRun> autoplay;
  KeyMomentWatcher* watcher = nullptr;
  MenuMomentWatcher* menuWatcher = nullptr;
  std::filesystem::path keyShotsFolder;
  std::optional<ScreenshotScheduler> keyShots;
  int frame = 0;
  int status = 0;
  bool realTime = false;
  engine::AutoRenderScale renderScale;

  // The built-in player's frame; false once it is done.
  bool autoplayFrame() { return autoplay->step(); }
  void finishAutoplay() {
    status = autoplay->finish();
    if (interrupted) status = interruptedStatus();
    if (!watcher) return;
    // The last pictures may still be on their way to the disk.
    const std::size_t failed = std::size_t(display->finishPictures());
    const std::size_t pictures = watcher->screenshots().written().size() +
                                 (menuWatcher ? menuWatcher->screenshots().written().size() : 0) -
                                 failed;
    std::fputs(fmt::format("scopehunt: {} screenshots in {}\n", pictures,
                           watcher->screenshots().folder().string())
                   .c_str(),
               stdout);
  }

  // A player's frame; false once the run should end.
  bool playFrame() {
    if ((options.frames && frame >= *options.frames) || interrupted || engine.quitRequested()) {
      return false;
    }
    // Events are pushed between frames; the frame's first step takes them.
    if (display && !display->pollEvents(engine::InputSystem::of(engine))) return false;
    const auto started = std::chrono::steady_clock::now();
    engine.runFrame();
    ++frame;
    if (realTime) {
      // A player watching: the picture shrinks while frames run long, grows while they are short.
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      engine::QualitySettings::setAutoScale(renderScale.addFrame(took.count()));
    }
    if (keyShots) {
      // F12 saves a picture of the frame just drawn.
      if (engine::Input::getKeyDown(engine::Key::F12)) keyShots->request("screenshot");
      keyShots->afterFrame();
    }
    return true;
  }
};

// Runs the engine from the start scene, then hands the number of frames run and the exit
// status to `done` once the engine is gone (in a browser after the last frame, long after this
// has returned).
void runFrames(const std::filesystem::path& folder, const Options& options, bool realTime,
               std::function<void(std::uint64_t frames, int status)> done) {
  auto run = std::make_shared<FrameRun>(folder, options);
  engine::Engine& engine = run->engine;
  engine.addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(
      engine, realTime ? engine::AudioOutput::Device : engine::AudioOutput::Headless);
  engine::Analytics::setLogFile((folder / app::AnalyticsReport::kFileName).string());
  game::registerScenes(engine.scenes());
  // Navigation meshes are kept for the next run: beside the save when a data folder is
  // given, so such a run leaves the user's own cache alone.
  if (auto* nav = engine.system<engine::NavSystem>()) {
    nav->setCacheFolder(options.dataDir ? folder / "cache"
                                        : engine::defaultCacheFolder("scopehunt"));
#ifdef SCOPEHUNT_NAVMESH_DIR
    // The layouts' meshes made when the game was built.
    nav->addShippedFolder(SCOPEHUNT_NAVMESH_DIR);
#endif
  }
  run->display = openDisplay(engine, options);
  const Display* display = run->display.get();
  if (display) engine::Log::info("{}", display->describe());
  // Without a display no one looks at the frames, so none is drawn.
  if (!display) engine::RenderSystem::of(engine).setDrawOnDemand(true);

  // The last step lets go of the run, so `done` comes after the engine is gone.
  auto finish = [run, done = std::move(done)]() mutable {
    const std::uint64_t frames = run->engine.time().frame;
    const int status = run->status;
    run.reset();
    done(frames, status);
  };
  FrameRun* frames = run.get();
  catchInterrupts();
  if (options.autoplay) {
    auto capture = [display](const std::string& path, std::string& error) {
      return display->captureFrame(path, error);
    };
    if (display && options.screenshots) {
      run->watcher = &engine.addSystem<KeyMomentWatcher>(engine, capture, *options.screenshots);
      // A run through the menus also keeps a picture of each menu screen.
      if (!options.levels) {
        run->menuWatcher =
            &engine.addSystem<MenuMomentWatcher>(engine, capture, *options.screenshots);
        // One folder, one sequence: the files sort in the order they were taken.
        run->menuWatcher->screenshots().shareNumbersWith(run->watcher->screenshots());
      }
    }
    run->autoplay = startAutoplay(engine, options, [] { return interrupted != 0; });
    runEachFrame(
        FramePace::Fast, [frames] { return frames->autoplayFrame(); },
        [frames, finish]() mutable {
          frames->finishAutoplay();
          finish();
        });
    return;
  }
  if (display && display->kind() == Display::Kind::Offscreen) {
    run->status = previewLevels(engine, *display, options);
    if (interrupted) run->status = interruptedStatus();
    finish();
    return;
  }
  engine.scenes().load(game::SceneList::kStart);
  run->realTime = realTime;
  if (display && display->kind() == Display::Kind::Window) {
    run->keyShots.emplace(run->keyShotsFolder,
                          [display](const std::string& path, std::string& error) {
                            return display->captureFrame(path, error);
                          });
  }
  runEachFrame(
      realTime ? FramePace::RealTime : FramePace::Fast, [frames] { return frames->playFrame(); },
      [frames, finish]() mutable {
        if (interrupted) frames->status = interruptedStatus();
        finish();
      });
}

}  // namespace

int runGame(const Options& options) {
  // Every status-2 refusal comes before anything is built or written.
  std::string error;
  auto refuse = [&error] {
    std::fprintf(stderr, "scopehunt: %s\n", error.c_str());
    return kUsageExitCode;
  };
  std::filesystem::path folder =
      options.dataDir ? *options.dataDir : engine::defaultDataFolder("scopehunt");
  if (folder.empty()) {
    error = "cannot find a home folder for the save; pass --data-dir DIR";
    return refuse();
  }
  // Reads the folder only: it needs neither the game's data nor the folder's lock.
  if (options.report) return runReport(folder);
  if (!loadGameData(error)) return refuse();
  if (!engine::prepareDataFolder(folder, error)) return refuse();
  engine::FolderLock lock;
  if (!lock.acquire(folder, error)) return refuse();
  if (options.screenshots && !checkPictureFolder(*options.screenshots, error)) return refuse();
  engine::Log::openFile((folder / "scopehunt.log").string());

  // A windowed run keeps to real time, so the game's clocks mean seconds; so does one whose
  // window cannot open.
  const bool realTime = !options.headless;
  // A player in a window has a browser; a headless run only logs the links it would open.
  // The environment may pin the device's facts (SCOPEHUNT_NETWORK, SCOPEHUNT_MEMORY_MB).
  engine::DeviceSettings device =
      engine::DeviceSettings::withEnvironment(engine::DeviceSettings::current());
  device.links = options.headless ? engine::LinkMode::Record : engine::LinkMode::Launch;
  engine::DeviceSettings::apply(device);

  game::PlayScene::showFrameTime = options.showFrameTime;
  game::Game_Handler::Snow = options.snow;
  const std::uint64_t seed = options.seed ? *options.seed : freshSeed();
  engine::Random::seed(seed);
  engine::Log::info("scopehunt {} starting: seed {}, data folder {}", versionString(), seed,
                    folder.string());

  // After the engine is gone, so the store's last save can still log.
  auto stopping = [](std::uint64_t frames) {
    engine::Log::info("scopehunt stopping after {} frames", frames);
    engine::Log::closeFile();
  };
  // Shared, not on this stack: in a browser the frames run after this function has returned.
  auto status = std::make_shared<int>(0);
  runFrames(folder, options, realTime, [status, stopping](std::uint64_t frames, int ended) {
    *status = ended;
    stopping(frames);
  });
  return *status;
}

}  // namespace app
