/*
 * Checks the process-wide quality level and vertical sync count. Both are static state, so each
 * test runs on a fixture that resets them before and after; without it, a level set in one test
 * would leak into the next. Requests outside the valid range are clamped rather than refused.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "render/quality_settings.h"
#include "render_fixture.h"

namespace engine {
namespace {

class Quality : public ::testing::Test, private testing::FreshStatics {};

TEST_F(Quality, FourLevelsLowestFirst) {
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_EQ(QualitySettings::qualityLevel(), 3);
  const auto& levels = QualitySettings::levels();
  // Each level is compared with the one below it. Equal values pass; only a drop would break the
  // order from lowest to highest.
  for (std::size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale);
    EXPECT_GE(levels[i].particleBudget, levels[i - 1].particleBudget);
  }
}

TEST_F(Quality, LevelsOutsideTheRangeAreClampedWithALogLine) {
  std::vector<std::string> lines;
  const int sink =
      Log::addSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
  struct Case {
    int asked;
    int kept;
    bool logged;
  };
  // With four levels the valid range is 0 to 3: -1 becomes 0 and 4 becomes 3, each with one log
  // line. Valid requests log nothing.
  for (Case c : {Case{0, 0, false}, Case{2, 2, false}, Case{-1, 0, true}, Case{4, 3, true}}) {
    lines.clear();
    QualitySettings::setQualityLevel(c.asked);
    EXPECT_EQ(QualitySettings::qualityLevel(), c.kept) << c.asked;
    EXPECT_EQ(QualitySettings::current().name, QualitySettings::names()[std::size_t(c.kept)]);
    EXPECT_EQ(lines.size(), c.logged ? 1u : 0u) << c.asked;
  }
  Log::removeSink(sink);
}

TEST_F(Quality, ExpensiveChangesAreRememberedPerChange) {
  QualitySettings::setQualityLevel(1, false);
  EXPECT_FALSE(QualitySettings::expensiveChangesApplied());
  // The second argument defaults to true, and the flag follows the latest change, so the earlier
  // false doesn't stick.
  QualitySettings::setQualityLevel(2);
  EXPECT_TRUE(QualitySettings::expensiveChangesApplied());
}

TEST_F(Quality, VerticalSyncCountIsKeptWithinZeroToFour) {
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
  QualitySettings::setVSyncCount(0);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  QualitySettings::setVSyncCount(9);
  EXPECT_EQ(QualitySettings::vSyncCount(), 4);
  QualitySettings::setVSyncCount(-2);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}

TEST_F(Quality, LevelChangesLeaveVerticalSyncAlone) {
  // The count is moved off its start value of 1 first, so a level change that reset it would show.
  QualitySettings::setVSyncCount(0);
  QualitySettings::setQualityLevel(0);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}

TEST_F(Quality, ResetRestoresTheStartValues) {
  QualitySettings::setQualityLevel(0);
  QualitySettings::setVSyncCount(0);
  QualitySettings::reset();
  EXPECT_EQ(QualitySettings::qualityLevel(), 3);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
}

}  // namespace
}  // namespace engine
