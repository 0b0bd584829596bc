#include "app/game_app.h"

#include "app/analytics_report.h"
#include "app/autoplay_run.h"
#include "app/display.h"
#include "app/key_moment_watcher.h"
#include "app/menu_moment_watcher.h"
#include "app/play_preview.h"
#include "app/roster_gallery.h"
#include "app/run_loop.h"
#include "app/run_modes.h"
#include "app/screenshot_scheduler.h"
#include "app/start_checks.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "analytics/analytics.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/screen.h"
#include "input/input_system.h"
#include "level/Game_Handler.h"
#include "nav/nav_system.h"
#include "prefs/data_folder.h"
#include "prefs/folder_lock.h"
#include "prefs/pref_store.h"
#include "prefs/safe_file.h"
#include "render/render_system.h"
#include "scenes/GameSystems.h"
#include "scenes/PlayScene.h"
#include "scenes/build_list.h"
#include "services/device_settings.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"

namespace app {

namespace {

// The signal that stopped the run, 0 while none came.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int signal) {
  interrupted = signal;
}

// 130 after Ctrl-C, 143 after a termination request, as shells report a stopped program.
[[maybe_unused]] int interruptedStatus() {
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

constexpr double kFrameSeconds = 1.0 / 60.0;

// A windowed run keeps to real time, so the game's clocks mean seconds; so does one whose
// window cannot open.
bool realTimeRun(const Options& options) {
  return !options.headless;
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
#ifdef __EMSCRIPTEN__
  // A page has no off-screen picture: the canvas is the one it draws and reads back.
  if (auto canvas = Display::open(engine, Display::Kind::Window, error)) return canvas;
#else
  if (options.size) engine::Screen::setSize(options.size->width, options.size->height);
  if (auto offscreen = Display::open(engine, Display::Kind::Offscreen, error)) return offscreen;
#endif
  std::fprintf(stderr, "scopehunt: no off-screen pictures (%s); screenshots are skipped\n",
               error.c_str());
  return nullptr;
}

// Hands the display's last drawn frame to be written to a path.
ScreenshotScheduler::Capture captureOf(const Display& display) {
  return [&display](const std::string& path, std::string& error) {
    return display.captureFrame(path, error);
  };
}

// Looks at the first level, the most wooded one (layout 16, some 180 trees) and the lake shore
// (layout 19) and saves
// their pictures, then a picture of each kind of animal; returns the exit status.
FrameTask<int> previewLevels(engine::Engine& engine, const Display& display,
                             std::filesystem::path folder, std::function<bool()> stopped) {
  ScreenshotScheduler screenshots(folder, captureOf(display));
  int status = 0;
  for (int level : {0, 15, 18}) {
    if (stopped()) break;
    const PreviewResult result = co_await PlayPreview::run(engine, display, screenshots, level);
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
  if (!stopped()) {
    const std::string missing = co_await RosterGallery::run(engine, screenshots);
    if (!missing.empty()) {
      std::fprintf(stderr, "scopehunt: no gallery picture of %s\n", missing.c_str());
      status = 1;
    }
  }
  // And one of every rifle in the shop.
  if (!stopped()) {
    const std::string missing = co_await RosterGallery::runShop(engine, screenshots);
    if (!missing.empty()) {
      std::fprintf(stderr, "scopehunt: no shop picture of %s\n", missing.c_str());
      status = 1;
    }
  }
  const std::size_t failed = std::size_t(display.finishPictures());
  std::fputs(fmt::format("scopehunt: {} screenshots in {}\n", screenshots.written().size() - failed,
                         screenshots.folder().string())
                 .c_str(),
             stdout);
  co_return status;
}

}  // namespace

GameApp::GameApp(std::filesystem::path folder, Options options, std::function<bool()> stopped)
    : options_(std::move(options)),
      engine_(
          std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrameSeconds))) {
  engine::Engine& engine = *engine_;
  engine.addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(
      engine, realTimeRun(options_) ? engine::AudioOutput::Device : engine::AudioOutput::Headless);
  engine::Analytics::setLogFile((folder / app::AnalyticsReport::kFileName).string());
  game::registerScenes(engine.scenes());
  // Navigation meshes are kept for the next run: beside the save when a data folder is
  // given, so such a run leaves the user's own cache alone.
  if (auto* nav = engine.system<engine::NavSystem>()) {
    nav->setCacheFolder(options_.dataDir ? folder / "cache"
                                         : engine::defaultCacheFolder("scopehunt"));
#ifdef SCOPEHUNT_NAVMESH_DIR
    // The layouts' meshes made when the game was built.
    nav->addShippedFolder(SCOPEHUNT_NAVMESH_DIR);
#endif
  }
  display_ = openDisplay(engine, options_);
  if (display_) engine::Log::info("{}", display_->describe());
  // Without a display no one looks at the frames, so none is drawn.
  if (!display_) {
    engine::RenderSystem& render = engine::RenderSystem::of(engine);
    render.setDrawOnDemand(true);
    render.setPicturesUnseen(true);
  }

  std::unique_ptr<RunMode> mode;
  if (options_.autoplay) {
    if (display_ && options_.screenshots) {
      watcher_ =
          &engine.addSystem<KeyMomentWatcher>(engine, captureOf(*display_), *options_.screenshots);
      // A run through the menus also keeps a picture of each menu screen.
      if (!options_.levels) {
        menuWatcher_ = &engine.addSystem<MenuMomentWatcher>(engine, captureOf(*display_),
                                                            *options_.screenshots);
        // One folder, one sequence: the files sort in the order they were taken.
        menuWatcher_->screenshots().shareNumbersWith(watcher_->screenshots());
      }
    }
    // In a page the built-in player's taps go through the page as touches.
    if (display_) display_->relayScriptThroughWindow(engine::InputSystem::of(engine));
    mode = std::make_unique<ScriptMode>(runAutoplay(engine, options_, stopped));
  } else if (display_ && options_.headless) {
    // Headless with a display: pictures were asked for (off screen, or a page's canvas).
    mode = std::make_unique<ScriptMode>(
        previewLevels(engine, *display_, *options_.screenshots, std::move(stopped)));
  } else {
    std::optional<ScreenshotScheduler> keyShots;
    if (display_) keyShots.emplace(folder / "screenshots", captureOf(*display_));
    mode = std::make_unique<PlayMode>(engine, options_.frames, std::move(stopped),
                                      std::move(keyShots));
  }
  loop_ = std::make_unique<RunLoop>(engine, display_.get(), std::move(mode));
}

GameApp::~GameApp() = default;

bool GameApp::step() {
  return loop_->step();
}

bool GameApp::realTime() const {
  return realTimeRun(options_) && loop_->playerAtControls();
}

int GameApp::finish() {
  if (watcher_) {
    // The last pictures may still be on their way to the disk.
    const std::size_t failed = std::size_t(display_->finishPictures());
    const std::size_t pictures = watcher_->screenshots().written().size() +
                                 (menuWatcher_ ? menuWatcher_->screenshots().written().size() : 0) -
                                 failed;
    std::fputs(fmt::format("scopehunt: {} screenshots in {}\n", pictures,
                           watcher_->screenshots().folder().string())
                   .c_str(),
               stdout);
  }
  return loop_->status();
}

std::uint64_t GameApp::frames() const {
  return engine_->time().frame;
}

namespace {

// After the engine is gone, so the store's last save can still log.
void stopping(std::uint64_t frames) {
  engine::Log::info("scopehunt stopping after {} frames", frames);
  engine::Log::closeFile();
}

#ifdef __EMSCRIPTEN__
// A page's frames come from its animation frames, after main has returned: the game lives on
// the heap until its run is over.
struct PageRun {
  std::unique_ptr<GameApp> game;
  // When the next frame of a real-time run is due, in the page's milliseconds.
  double nextFrameAt = 0.0;
};

void onAnimationFrame(void* data) {
  auto* run = static_cast<PageRun*>(data);
  GameApp& game = *run->game;
  const double now = emscripten_get_now();
  const double frameMs = kFrameSeconds * 1000.0;
  double until = now;
  if (game.realTime()) {
    // A display refreshing faster than the game's clock skips refreshes (with a little slack
    // for a refresh that comes early); after a stall the game carries on from now.
    if (now + 2.0 < run->nextFrameAt) return;
    run->nextFrameAt = std::max(run->nextFrameAt + frameMs, now - frameMs);
  } else {
    // The built-in player fits as many frames as it can into each, leaving a few
    // milliseconds of each refresh to the page.
    until = now + 12.0;
  }
  do {
    if (!game.step()) {
      emscripten_cancel_main_loop();
      game.finish();
      const std::uint64_t frames = game.frames();
      delete run;
      stopping(frames);
      return;
    }
  } while (emscripten_get_now() < until);
}

void runInPage(const std::filesystem::path& folder, const Options& options) {
  auto* run = new PageRun{std::make_unique<GameApp>(folder, options, [] { return false; })};
  emscripten_set_main_loop_arg(onAnimationFrame, run, 0, false);
}
#endif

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

  catchInterrupts();
#ifdef __EMSCRIPTEN__
  runInPage(folder, options);
  return 0;
#else
  int status = 0;
  std::uint64_t frames = 0;
  {
    GameApp game(folder, options, [] { return interrupted != 0; });
    FramePacer pacer(kFrameSeconds);
    while (game.step()) {
      if (game.realTime()) pacer.wait();
    }
    status = game.finish();
    if (interrupted) status = interruptedStatus();
    frames = game.frames();
  }
  stopping(frames);
  return status;
#endif
}

}  // namespace app
