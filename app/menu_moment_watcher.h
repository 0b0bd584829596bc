#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "app/screenshot_scheduler.h"
#include "core/system.h"

namespace engine {
class Engine;
}

namespace app {

// Class representing the eye that saves one picture of each menu screen a run passes
// through: the consent request, the splash, the main menu, the daily reward, a level list
// once its lock display has settled, the rifle shop and the wait for a hunt. It watches
// which panels show at the end of every drawn frame and saves each screen once per run,
// after it has stood still for a moment.
class MenuMomentWatcher final : public engine::EngineSystem {
 public:
  MenuMomentWatcher(engine::Engine& engine, ScreenshotScheduler::Capture capture,
                    std::filesystem::path folder);

  const ScreenshotScheduler& screenshots() const { return screenshots_; }
  ScreenshotScheduler& screenshots() { return screenshots_; }

  void endFrame() override;
  void sceneLoaded() override;

 private:
  void observe(const std::string& moment, bool showing, int settle);

  engine::Engine& engine_;
  ScreenshotScheduler screenshots_;
  std::map<std::string, int> showingFor_;
  std::map<std::string, bool> saved_;
  bool sceneUndrawn_ = false;
  bool drawNext_ = false;
};

}  // namespace app
