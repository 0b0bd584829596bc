#pragma once

#include <functional>

#include "app/options.h"
#include "core/engine.h"

namespace app {

// Plays the levels the options ask for (every level by default) with the built-in player, on an
// engine that has its save, its modules and its scene list; prints one line per level and a summary
// on standard output and returns 0 when every level was won and the progress is saved, 1
// otherwise. `stopped` is asked
// between levels; when it says yes the run ends there.
int runAutoplay(
    engine::Engine& engine, const Options& options,
    const std::function<bool()>& stopped = [] { return false; });

}  // namespace app
