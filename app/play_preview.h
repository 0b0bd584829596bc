#pragma once

#include <string>

#include "app/frame_task.h"

namespace engine {
class Engine;
}

namespace app {

class Display;
class ScreenshotScheduler;

// What a preview saw.
struct PreviewResult {
  bool ok = false;
  // Why it stopped short, when it did.
  std::string error;
  // Milliseconds per frame over the frames run after the briefing, drawing included.
  double frameMilliseconds = 0.0;
  int drawCalls = 0;
  std::size_t triangles = 0;
};

// Class representing a short look at one level with no player: the play scene is loaded for
// the level, its briefing is saved as a picture, the briefing's OK button is tapped through
// the input queue like a finger would, and the hunting ground is saved a second and a half
// later. Headless runs with screenshots use it; the engine must have the game's systems and
// scenes and a display already.
class PlayPreview {
 public:
  PlayPreview() = delete;

  static FrameTask<PreviewResult> run(engine::Engine& engine, const Display& display,
                                      ScreenshotScheduler& screenshots, int levelIndex);
};

}  // namespace app
