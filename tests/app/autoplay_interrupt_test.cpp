#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay_run.h"
#include "autoplay_fixture.h"
#include "state/Global_Scripts.h"

namespace app {
namespace {

using testing::AutoplayFixture;

class AutoplayInterruptTest : public AutoplayFixture {};

// Ctrl-C in the middle of the second level: the run stops within the frame, the level under
// way is not reported as played, and the status says the run was interrupted.
TEST_F(AutoplayInterruptTest, StopsWithinAFrameAndSummarisesWhatWasPlayed) {
  Options options;
  options.levels = LevelRange{0, 3};
  player.reset();
  int framesInSecondLevel = 0;
  std::optional<std::uint64_t> stopFrame;
  ::testing::internal::CaptureStdout();
  const int status = runScript(*engine, runAutoplay(*engine, options, [&] {
    if (!stopFrame && game::Global_Scripts::CurrLevelIndex == 1 && ++framesInSecondLevel > 100) {
      stopFrame = engine->time().frame;
    }
    return stopFrame.has_value();
  }));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, kInterruptedExitCode);
  ASSERT_TRUE(stopFrame.has_value());
  EXPECT_EQ(engine->time().frame, *stopFrame) << "the run went on after the stop";
  EXPECT_NE(out.find("level 0 won"), std::string::npos) << out;
  EXPECT_NE(out.find("level 1 interrupted"), std::string::npos) << out;
  EXPECT_EQ(out.find("level 2"), std::string::npos) << out;
  EXPECT_NE(out.find("summary played=1 won=1"), std::string::npos) << out;
}

}  // namespace
}  // namespace app
