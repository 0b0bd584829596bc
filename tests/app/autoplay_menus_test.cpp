#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_menus.h"
#include "autoplay_fixture.h"
#include "prefs/prefs.h"
#include "state/PrefKeys.h"

namespace app::testing {
namespace {

class AutoplayMenusTest : public AutoplayFixture {};

// From a first start through consent, splash, daily reward, mode 1 in the forest and the
// level list into level 0, and back through NEXT and the list into it again to save up for
// a rifle (one replay allowed); the save agrees with what the run printed.
TEST_F(AutoplayMenusTest, FirstStartThroughTheMenusIntoALevelAndAReplayForTheShop) {
  std::vector<std::string> lines;
  MenuAutoplay run(
      *engine, [&lines](const std::string& line) { lines.push_back(line); }, [] { return false; });
  EXPECT_EQ(runScript(*engine, run.run(0, 0, 1)), 0);
  ASSERT_EQ(run.reports().size(), 2u);
  for (const LevelReport& report : run.reports()) {
    EXPECT_EQ(report.index, 0);
    EXPECT_TRUE(report.won);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("daily day=1 coins=+", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("level 0 won", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("level 0 won", 0), 0u) << lines[2];

  const std::int32_t saved = engine::Prefs::getInt(game::PrefKeys::Coins);
  const MenuRunTotals& totals = run.totals();
  EXPECT_EQ(totals.balance, saved);
  std::int64_t earned = 0;
  for (const LevelReport& report : run.reports()) earned += report.reward;
  EXPECT_EQ(saved, earned + totals.daily - totals.spent);
  EXPECT_EQ(lines.back(), formatMenuSummary(run.reports(), totals));
  EXPECT_NE(lines.back().find("balance=" + std::to_string(saved)), std::string::npos);
  EXPECT_EQ(engine::Prefs::getInt(game::PrefKeys::PrivacyAccepted), 1);
  EXPECT_EQ(engine::Prefs::getInt(game::PrefKeys::Unlocked), 1);
  // Two wins of level 0 are still short of the first rifle.
  EXPECT_EQ(totals.spent, 0);
}

}  // namespace
}  // namespace app::testing
