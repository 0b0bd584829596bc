#pragma once

#include <functional>

#include "app/frame_task.h"
#include "app/options.h"
#include "core/engine.h"

namespace app {

// The status of a run stopped by Ctrl-C (or a termination request), as shells expect.
inline constexpr int kInterruptedExitCode = 130;

// The built-in player's run: plays the levels the options ask for with the built-in player
// (through the menus from a start of the game without --levels), on an engine that has its
// save, its modules and its scene list; prints one line per level and a summary on standard
// output and returns 0 when every level was won and the progress is saved, 1 otherwise.
// `stopped` is asked before every frame; when it says yes the level under way is dropped (not
// counted as played), the summary of the levels played is printed and kInterruptedExitCode is
// returned.
FrameTask<int> runAutoplay(
    engine::Engine& engine, Options options, std::function<bool()> stopped = [] { return false; });

}  // namespace app
