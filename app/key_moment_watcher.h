#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/screenshot_scheduler.h"
#include "core/ref.h"
#include "core/system.h"
#include "core/transform.h"

namespace engine {
class Engine;
}

namespace app {

// Class representing the eye that saves pictures of a run's key moments without the player
// having to say when: the briefing once it has slid in, the scope view once zoomed in, the
// bullet camera most of the way along a followed shot, thermal vision once it shows a hot animal
// (or near the end of a use that shows none), the blood of the first bite, the success panel
// (and its stars) and the failure panel. It watches what anyone could see (which panels and
// cameras are showing, the main camera's field of view, the filters on the cameras) at the end
// of every frame, and saves each moment once per level of the run: a level played again (the
// menu run replays open levels to buy the shop out) adds no pictures. Only the frames a picture may
// be taken of are drawn: a moment one frame short of its wait asks for the next frame to be
// drawn.
class KeyMomentWatcher final : public engine::EngineSystem {
 public:
  KeyMomentWatcher(engine::Engine& engine, ScreenshotScheduler::Capture capture,
                   std::filesystem::path folder);
  ~KeyMomentWatcher() override;

  const ScreenshotScheduler& screenshots() const { return screenshots_; }

  void endFrame() override;
  void sceneLoaded() override;

 private:
  // Counts the frames a moment has lasted; saves it when it has lasted `settle` frames.
  void observe(const std::string& moment, bool showing, int settle);
  // The scene's object of that name, shown or not; nullptr when there is none.
  engine::GameObject* named(const char* name);
  // Whether the object of that name is showing; whether its camera is.
  bool showing(const char* name);
  bool cameraShowing(const char* name);
  // True while the rifle's followed bullet flies on past most of the way to its target.
  bool bulletMostOfTheWay();

  engine::Engine& engine_;
  ScreenshotScheduler screenshots_;
  std::map<std::string, int> showingFor_;
  // The moments already saved, by the index of the level they were saved in; kept for the
  // whole run, so a level played again is not pictured again.
  std::set<std::pair<int, std::string>> saved_;
  // Frames between two looks for an object that is not in the scene yet.
  static constexpr std::uint64_t kSearchEvery = 10;
  std::map<std::string, engine::Ref<engine::GameObject>> named_;
  std::map<std::string, std::uint64_t> nextSearch_;
  float wideFieldOfView_ = 0.0f;
  bool sceneUndrawn_ = false;
  bool drawNext_ = false;
  engine::Ref<engine::GameObject> flying_;
  engine::vec3 launchedAt_{0.0f};
  float shotDistance_ = 0.0f;
};

}  // namespace app
