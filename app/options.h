#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A span of level indices, both ends included.
struct LevelRange {
  int first = 0;
  int last = 0;
  bool operator==(const LevelRange&) const = default;
};

// A window's or a picture's size in pixels.
struct ScreenSize {
  int width = 1280;
  int height = 720;
  // Sides the game accepts: a usable interface at the low end, a GPU's texture limit above.
  static constexpr int kSmallest = 200;
  static constexpr int kLargest = 8192;
  bool operator==(const ScreenSize&) const = default;
};

// What the command line asks for.
struct Options {
  // Run without a window or sound, on the fixed frame clock.
  bool headless = false;
  // The folder for the save and the log; the user's data folder when unset.
  std::optional<std::filesystem::path> dataDir;
  // Seeds the random generator so a run can be repeated.
  std::optional<std::uint64_t> seed;
  // Run this many frames, then exit 0.
  std::optional<int> frames;
  // Let the built-in player play the levels through the on-screen controls.
  bool autoplay = false;
  // The levels the built-in player plays; every level when unset.
  std::optional<LevelRange> levels;
  // The folder pictures of the run are written to.
  std::optional<std::filesystem::path> screenshots;
  // Open the window full screen.
  bool fullscreen = false;
  // Show the frame-time read-out over the play scene.
  bool showFrameTime = false;
  // Print the analytics report of the data folder instead of playing.
  bool report = false;
  // Hunt in the snow instead of the forest (until the mission selection chooses).
  bool snow = false;
  // The window's size, or the pictures' size headless; the default size when unset.
  std::optional<ScreenSize> size;
};

// The outcome of reading the command line: either options to run with, or text to print
// (help, version or a one-line error) and an exit status.
struct CommandLine {
  bool run = false;
  Options options;
  int exitCode = 0;
  std::string out;
  std::string err;
};

// The status for a command line the game cannot use.
inline constexpr int kUsageExitCode = 2;

// The version this build reports, from the project version.
const char* versionString();

// Reads "A-B" (or a single "N") as a span of level indices between 0 and `levelCount` - 1
// with A <= B; on a bad text returns nothing and says why in `error`.
std::optional<LevelRange> parseLevelRange(const std::string& text, int levelCount,
                                          std::string& error);

// Reads "WxH" as a size in pixels, each side within ScreenSize's limits; on a bad text returns
// nothing and says why in `error`.
std::optional<ScreenSize> parseScreenSize(const std::string& text, std::string& error);

// Reads the arguments after the program name. Never exits or prints.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace app
