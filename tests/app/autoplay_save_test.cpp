#include <cerrno>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/autoplay_run.h"
#include "autoplay_fixture.h"
#include "hud/SaveNotice.h"
#include "prefs/pref_store.h"
#include "prefs/safe_file.h"
#include "support/log_capture.h"
#include "ui/ui_system.h"

namespace app {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class AutoplaySaveTest : public testing::AutoplayFixture {
 protected:
  ~AutoplaySaveTest() override { engine::setFileFaultHookForTests(nullptr); }

  bool noticeShown() {
    for (const engine::OverlayLabel& label : engine::UiSystem::of(*engine).overlayLabels()) {
      if (label.text == game::SaveNotice::kText) return true;
    }
    return false;
  }
};

// A level won on a full disk is not a successful run: the player sees that progress is not
// saved while it lasts, the summary says so and the run exits 1; once the disk has room,
// the progress is saved and the notice goes.
TEST_F(AutoplaySaveTest, WonLevelOnAFullDiskSaysSavedNoUntilTheDiskRecovers) {
  engine::testing::LogCapture log(engine::Log::Level::Error);
  engine::setFileFaultHookForTests(
      [](engine::FileCall call) { return call == engine::FileCall::CreateTemp ? ENOSPC : 0; });
  Options options;
  options.levels = LevelRange{0, 0};
  ::testing::internal::CaptureStdout();
  const int status = runScript(*engine, runAutoplay(*engine, options));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("level 0 won"));
  EXPECT_THAT(out, EndsWith(" saved=no\n"));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(log.lines.size(), 1u) << "one line for the whole run of failures";
  engine->runFrame();
  EXPECT_TRUE(noticeShown());

  engine::setFileFaultHookForTests(nullptr);
  engine::PrefStore* store = engine->system<engine::PrefStore>();
  for (int frame = 0; frame <= engine::PrefStore::kLongestRetryPause && store->notSaving();
       ++frame) {
    engine->runFrame();
  }
  engine->runFrame();
  EXPECT_FALSE(noticeShown());
  EXPECT_GT(engine::PrefStore(folder).getInt("Coins"), 0);
}

}  // namespace
}  // namespace app
