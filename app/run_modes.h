#pragma once

#include <functional>
#include <optional>

#include "app/frame_task.h"
#include "app/run_loop.h"
#include "app/screenshot_scheduler.h"

namespace engine {
class Engine;
}

namespace app {

// Class representing a person at the controls: the game from its start scene, for as many
// frames as asked (every frame until it quits by default); F12 saves a picture of the frame
// just drawn when there is a window to picture.
class PlayMode : public RunMode {
 public:
  // `stopped` is asked before every frame and ends the run when it says yes.
  PlayMode(engine::Engine& engine, std::optional<int> frames, std::function<bool()> stopped,
           std::optional<ScreenshotScheduler> keyShots);

  bool beforeFrame() override;
  void afterFrame() override;
  int finish() override { return 0; }
  bool playerAtControls() const override { return true; }

 private:
  engine::Engine& engine_;
  std::optional<int> frames_;
  int framesRun_ = 0;
  std::function<bool()> stopped_;
  std::optional<ScreenshotScheduler> keyShots_;
};

// Class representing a run the game plays by itself (the built-in player, a preview of
// levels): a script that does its work between frames and ends with the exit status.
class ScriptMode : public RunMode {
 public:
  explicit ScriptMode(FrameTask<int> script) : runner_(std::move(script)) {}

  bool beforeFrame() override { return runner_.advance(); }
  int finish() override { return runner_.result(); }

 private:
  ScriptRunner<int> runner_;
};

}  // namespace app
