#pragma once

#include <functional>
#include <memory>

#include "app/options.h"
#include "core/engine.h"

namespace app {

// The status of a run stopped by Ctrl-C (or a termination request), as shells expect.
inline constexpr int kInterruptedExitCode = 130;

// Plays the levels the options ask for (every level by default) with the built-in player, on an
// engine that has its save, its modules and its scene list; prints one line per level and a summary
// on standard output and returns 0 when every level was won and the progress is saved, 1
// otherwise. `stopped` is asked before every frame; when it says yes the level under way is
// dropped (not counted as played), the summary of the levels played is printed and
// kInterruptedExitCode is returned.
int runAutoplay(
    engine::Engine& engine, const Options& options,
    const std::function<bool()>& stopped = [] { return false; });

// The same run one frame at a time, for a caller whose frames come from outside (a browser's
// animation frames): step() runs a frame and says whether another is wanted, finish() prints
// the summary and returns the status.
class AutoplayRun {
 public:
  virtual ~AutoplayRun() = default;
  virtual bool step() = 0;
  virtual int finish() = 0;
};
std::unique_ptr<AutoplayRun> startAutoplay(engine::Engine& engine, const Options& options,
                                           std::function<bool()> stopped);

}  // namespace app
