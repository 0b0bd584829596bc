/*
 * Checks the text an autoplay run reports, one line per level and a summary with totals, and the
 * rule that decides whether the run succeeded.
 */
#include "app/autoplay_report.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(AutoplayReportTest, LevelLinesAndTheSummary) {
  // time_left drops the fraction instead of rounding: 41.7 reads 41.
  const LevelReport won{3, true, 2, 2, 350, 3, 41.7f};
  const LevelReport failed{4, false, 1, 3, 0, 9, -0.02f, 10, 2};
  EXPECT_EQ(formatLevelLine(won),
            "level 3 won kills=2/2 coins=+350 shots=3 hits=0 thermal=0 time_left=41");
  // A countdown that ran a hair past zero still reads 0.
  EXPECT_EQ(formatLevelLine(failed),
            "level 4 failed kills=1/3 coins=+0 shots=9 hits=10 thermal=2 time_left=0");
  EXPECT_EQ(formatSummary({won, failed}), "summary played=2 won=1 failed=1 coins=350");
  EXPECT_EQ(formatSummary({}), "summary played=0 won=0 failed=0 coins=0");
}

TEST(AutoplayReportTest, TheRunSucceedsOnlyWhenEveryLevelPlayedWasWon) {
  const LevelReport won{0, true, 1, 1, 100, 1, 10.0f};
  const LevelReport failed{1, false, 0, 1, 0, 0, 0.0f};
  EXPECT_TRUE(allWon({won, won}));
  EXPECT_FALSE(allWon({won, failed}));
  // A run that played nothing is no success, though a plain all-of test over an empty list would
  // say true.
  EXPECT_FALSE(allWon({}));
}

TEST(AutoplayReportTest, SummaryCoinsDoNotOverflowOverManyLevels) {
  // 40 times 2,000,000,000 is 80,000,000,000, which a 32-bit sum cannot hold.
  std::vector<LevelReport> reports(40, LevelReport{0, true, 1, 1, 2'000'000'000, 1, 1.0f});
  EXPECT_EQ(formatSummary(reports), "summary played=40 won=40 failed=0 coins=80000000000");
}

}  // namespace
}  // namespace app
