#pragma once

#include "app/options.h"

namespace app {

// Runs the game with these options until it quits, is interrupted (SIGINT, SIGTERM) or
// has run the asked number of frames; returns the process exit status.
int runGame(const Options& options);

}  // namespace app
