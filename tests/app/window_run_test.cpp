#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/graphics.h"
#include "support/run_program.h"

namespace app {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The real program in a window on the desktop's display, as a player starts it: `make test`
// gives the tests a virtual X display (Xvfb) when the machine has none.
TEST(WindowRunTest, PlaysItsFramesInAWindowOnTheDisplayAndStops) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    SCOPEHUNT_SKIP_WITHOUT_GRAPHICS("no X display (make test runs the tests under xvfb-run)");
  }
  const fs::path root =
      fs::temp_directory_path() / ("scopehunt-window-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "scratch");
  fs::create_directories(root / "data");
  fs::permissions(root / "data", fs::perms::owner_all);
  // An empty video driver lets the game choose the display's own, as on a desktop.
  const testing_support::ProgramRun run = testing_support::runProgram(
      SCOPEHUNT_PROGRAM, {"--frames", "20", "--data-dir", (root / "data").string()},
      {"SDL_VIDEODRIVER="}, root / "scratch");
  std::ifstream logFile(root / "data" / "scopehunt.log");
  const std::string log(std::istreambuf_iterator<char>(logFile), {});
  fs::remove_all(root);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("running headless"))) << "no window opened";
  EXPECT_THAT(log, HasSubstr("drawing a window (x11 video driver)"));
  EXPECT_THAT(log, HasSubstr("scopehunt stopping after 20 frames"));
}

}  // namespace
}  // namespace app
