#pragma once

#include <string>

#include "app/frame_task.h"
#include "app/screenshot_scheduler.h"
#include "core/engine.h"

namespace app {

// Class representing the roster's picture gallery: for every kind of animal it plays the
// first level that hunts it, past the briefing, and saves two pictures of an animal of that
// kind through the scope at hunting range, broadside and from the front, so that each kind's
// look can be checked by eye. The view is a camera of its own, drawn over the player's, that
// follows the animal as it moves; the scope's mask and the interface stay as the player sees them.
// The rifle shop's pictures follow, one of every rifle.
class RosterGallery {
 public:
  // Metres from the camera to the animal, and the scope's field of view (degrees).
  static constexpr float kRange = 60.0f;
  static constexpr float kScopeFieldOfView = 7.0f;

  // Saves two pictures per kind; returns the kinds that could not be shown, "" when none.
  static FrameTask<std::string> run(engine::Engine& engine, ScreenshotScheduler& screenshots);
  // Opens the rifle shop from the main menu and saves a picture of each rifle on its stand,
  // owned or locked; returns the rifles that could not be shown, "" when none.
  static FrameTask<std::string> runShop(engine::Engine& engine, ScreenshotScheduler& screenshots);
};

}  // namespace app
