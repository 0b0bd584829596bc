#pragma once

#include <filesystem>
#include <string>

namespace app {

// Checks a run makes before it builds anything, so that what cannot work fails at once with
// one line instead of later, halfway through a level. Each returns false with `error` set to
// that line (without the "scopehunt: " prefix).

// Loads and checks every data file (levels, layouts, animals, rifles, menus, ads).
bool loadGameData(std::string& error);

// Creates the pictures folder if needed and proves a file can be written there.
bool checkPictureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace app
