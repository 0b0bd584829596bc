#pragma once

#include <filesystem>

namespace engine {

// The user's data folder for the game's save and logs: $XDG_DATA_HOME/<app> when that
// is an absolute path, else $HOME/.local/share/<app> (the home folder of the account
// when HOME is unset). Empty when no home folder can be found.
std::filesystem::path defaultDataFolder(const char* app);

}  // namespace engine
