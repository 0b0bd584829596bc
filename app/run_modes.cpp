/*
 * Loads the start scene once, then decides before each frame whether play continues and handles
 * F12 after it.
 */
#include "app/run_modes.h"

#include "core/engine.h"
#include "input/input.h"
#include "state/SceneList.h"

namespace app {

PlayMode::PlayMode(engine::Engine& engine, std::optional<int> frames, std::function<bool()> stopped,
                   std::optional<ScreenshotScheduler> keyShots)
    : engine_(engine),
      frames_(frames),
      stopped_(std::move(stopped)),
      keyShots_(std::move(keyShots)) {
  engine_.scenes().load(game::SceneList::kStart);
}

bool PlayMode::beforeFrame() {
  // With a limit of 2, counts 0 and 1 pass and the third call ends the run.
  if (frames_ && framesRun_ >= *frames_) return false;
  if (stopped_() || engine_.quitRequested()) return false;
  ++framesRun_;
  return true;
}

void PlayMode::afterFrame() {
  if (!keyShots_) return;
  // Requested before the scheduler's afterFrame, so the picture shows this frame, not the next.
  if (engine::Input::getKeyDown(engine::Key::F12)) keyShots_->request("screenshot");
  keyShots_->afterFrame();
}

}  // namespace app
