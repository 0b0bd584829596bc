#pragma once

#include <string>

#include "app/frame_task.h"
#include "app/screenshot_scheduler.h"
#include "core/engine.h"

namespace app {

// Class representing the roster's picture gallery: for every kind of animal it plays the
// first level that hunts it, past the briefing, and saves one picture of an animal of that
// kind seen broadside through the scope at hunting range, so that each kind's look can be
// checked by eye. The view is a camera of its own, drawn over the player's, that follows the
// animal as it moves; the scope's mask and the interface stay as the player sees them.
class RosterGallery {
 public:
  // Metres from the camera to the animal, and the scope's field of view (degrees).
  static constexpr float kRange = 60.0f;
  static constexpr float kScopeFieldOfView = 7.0f;

  // Saves one picture per kind; returns the kinds that could not be shown, "" when none.
  static FrameTask<std::string> run(engine::Engine& engine, ScreenshotScheduler& screenshots);
};

}  // namespace app
