#pragma once

#include <filesystem>

#include "app/options.h"

namespace app {

// Plays the levels the options ask for (every level by default) with the
// built-in player on the fixed frame clock, saving into `folder`; prints one
// line per level and a summary on standard output and returns 0 when every
// level was won, 1 otherwise.
int runAutoplay(const Options& options, const std::filesystem::path& folder);

}  // namespace app
