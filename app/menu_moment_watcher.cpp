#include "app/menu_moment_watcher.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "render/render_system.h"
#include "ui/selectable.h"

namespace app {

namespace {

// Frames a screen must stand before its picture: panels appear at once, but the shop's
// rifle and the lists' tweens need a moment.
constexpr int kSettle = 20;

bool showing(const engine::Engine& engine, const char* name) {
  const engine::GameObject* object = engine.find(name);
  return object && object->activeInHierarchy();
}

// A level list whose lock display is done: one of its buttons takes presses.
bool listReady(const engine::Engine& engine) {
  if (!showing(engine, "Mode1Levels") && !showing(engine, "Mode2Levels")) return false;
  for (const char* name : {"Level0", "Level20"}) {
    const engine::GameObject* level = engine.find(name);
    const auto* button = level ? level->getComponent<engine::Selectable>() : nullptr;
    if (button && button->isInteractive()) return true;
  }
  return false;
}

}  // namespace

MenuMomentWatcher::MenuMomentWatcher(engine::Engine& engine, ScreenshotScheduler::Capture capture,
                                     std::filesystem::path folder)
    : engine_(engine), screenshots_(std::move(folder), std::move(capture)) {}

void MenuMomentWatcher::sceneLoaded() {
  showingFor_.clear();
  // What a new scene shows is on screen only from the next frame on.
  sceneUndrawn_ = true;
}

void MenuMomentWatcher::observe(const std::string& moment, bool now, int settle) {
  int& frames = showingFor_[moment];
  frames = now ? frames + 1 : 0;
  if (saved_[moment]) return;
  // Only the frames a picture may be taken in are drawn: the one that completes the wait.
  if (frames + 1 >= settle && frames < settle) drawNext_ = true;
  if (frames < settle) return;
  saved_[moment] = true;
  screenshots_.request("menu-" + moment);
}

void MenuMomentWatcher::endFrame() {
  drawNext_ = false;
  if (sceneUndrawn_) {
    sceneUndrawn_ = false;
    screenshots_.afterFrame();
    return;
  }
  // Nothing is kept of a screen under a full-screen advertisement or a loading screen; the
  // wait for a hunt is pictured once itself, with the top banner it carries.
  if (showing(engine_, "AdFullScreen")) {
    showingFor_.clear();
    screenshots_.afterFrame();
    return;
  }
  const bool huntLoading = showing(engine_, "loadingPanel") || showing(engine_, "loading");
  if (huntLoading || showing(engine_, "LoadingFPSDesider") || showing(engine_, "AdsLoadingPanel")) {
    const int loadingFor = showingFor_["hunt-loading"];
    showingFor_.clear();
    showingFor_["hunt-loading"] = loadingFor;
    observe("hunt-loading", huntLoading, kSettle);
    screenshots_.afterFrame();
    if (drawNext_) engine::RenderSystem::of(engine_).drawNextFrame();
    return;
  }
  const bool daily = showing(engine_, "DailyRewardPanel");
  observe("consent", showing(engine_, "Consent1"), kSettle);
  observe("splash", showing(engine_, "Splash") && !showing(engine_, "Consent2"), kSettle);
  observe("main-menu", showing(engine_, "MainMenuPanel") && !daily, kSettle);
  observe("daily-reward", daily, kSettle);
  observe("mode-choice", showing(engine_, "ModeSelection") && showing(engine_, "LevelSelection"),
          kSettle);
  observe("level-list", listReady(engine_), kSettle);
  observe("rifle-shop", showing(engine_, "WeaponSelection"), kSettle);
  screenshots_.afterFrame();
  if (drawNext_) engine::RenderSystem::of(engine_).drawNextFrame();
}

}  // namespace app
