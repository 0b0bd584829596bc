#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/DailyRewards.h"
#include "menus/Dailyreward.h"
#include "menus/MenuData.h"
#include "prefs/pref_store.h"
#include "state/PrefKeys.h"

namespace game::testing {
namespace {

// The facility with the game's calendar and the coin link beside it, on a clock the test
// sets.
class DailyRewardsTest : public MenuTest {
 protected:
  void SetUp() override {
    DailyRewards::clock = [this] { return day; };
    engine::Prefs::deleteKey(DailyRewards::kLastClaimKey);
    engine::Prefs::deleteKey(DailyRewards::kStreakKey);
    open("MainMenu");
    engine::GameObject* holder = engine->createObject("Rewards");
    rewards = holder->addComponent<DailyRewards>();
    rewards->calendar = MenuData::get().dailyRewards;
    rewards->calendar[0].amount = 100;
    link = holder->addComponent<Dailyreward>();
    engine->runFrame();
  }
  int amountOf(int calendarDay) const { return rewards->GetReward(calendarDay).amount; }

  int day = 20000;
  DailyRewards* rewards = nullptr;
  Dailyreward* link = nullptr;
};

TEST_F(DailyRewardsTest, FirstClaimPaysDayOneAndIsSavedAtOnce) {
  engine::Prefs::setInt(PrefKeys::Coins, 250);
  ASSERT_TRUE(rewards->canClaim());
  EXPECT_EQ(rewards->currentDay(), 1);
  ASSERT_TRUE(rewards->Claim());
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 350);
  // On disk before the frame ends.
  std::ifstream file(folder / engine::PrefStore::kFileName);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("Coins=350"), std::string::npos) << saved;
  EXPECT_NE(saved.find("DailyRewardStreak=1"), std::string::npos) << saved;
  // Once a day.
  EXPECT_FALSE(rewards->canClaim());
  EXPECT_FALSE(rewards->Claim());
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 350);
}

TEST_F(DailyRewardsTest, CalendarFollowsTheLocalDays) {
  struct Step {
    int dayOffset;  // from the first claim
    bool claims;
    int calendarDay;
  };
  // Seven days in a row, the eighth starts again; a second claim on one day gives nothing;
  // a missed day restarts the calendar.
  const Step steps[] = {{0, true, 1}, {1, true, 2}, {1, false, 2}, {2, true, 3},
                        {3, true, 4}, {4, true, 5}, {5, true, 6},  {6, true, 7},
                        {7, true, 1}, {9, true, 1}, {10, true, 2}};
  const int start = day;
  std::int64_t paid = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dayOffset);
    day = start + step.dayOffset;
    const int before = engine::Prefs::getInt(PrefKeys::Coins);
    EXPECT_EQ(rewards->Claim(), step.claims);
    EXPECT_EQ(rewards->currentDay(), step.calendarDay);
    const int gained = engine::Prefs::getInt(PrefKeys::Coins) - before;
    EXPECT_EQ(gained, step.claims ? amountOf(step.calendarDay) : 0);
    paid += gained;
  }
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), paid);
}

// A last claim dated after today was made with the clock ahead (or the value is damaged):
// it counts as today's claim, so a player who puts the clock right gets nothing more today
// and tomorrow's claim tomorrow, on the calendar where it stood.
TEST_F(DailyRewardsTest, AClaimDatedAfterTodayCountsAsTodaysAndTomorrowClaimsAgain) {
  struct Case {
    const char* what;
    std::function<void()> before;
    int tomorrowsCalendarDay;
  };
  const int today = day;
  const Case cases[] = {
      {"claimed with the clock ten years ahead",
       [&] {
         day = today - 1;
         ASSERT_TRUE(rewards->Claim());
         day = today + 3650;
         ASSERT_TRUE(rewards->Claim());
       },
       2},
      {"a damaged last claim day",
       [&] {
         engine::Prefs::setInt(DailyRewards::kLastClaimKey, 2147483647);
         engine::Prefs::setInt(DailyRewards::kStreakKey, 2);
       },
       3},
      {"claimed with the clock a day ahead",
       [&] {
         day = today + 1;
         ASSERT_TRUE(rewards->Claim());
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::deleteKey(DailyRewards::kLastClaimKey);
    engine::Prefs::deleteKey(DailyRewards::kStreakKey);
    engine::Prefs::setInt(PrefKeys::Coins, 0);
    c.before();
    // The clock put right: today is taken.
    day = today;
    EXPECT_FALSE(rewards->canClaim());
    EXPECT_FALSE(rewards->Claim());
    EXPECT_EQ(engine::Prefs::getInt(DailyRewards::kLastClaimKey), today) << "saved as today's";
    const int coins = engine::Prefs::getInt(PrefKeys::Coins);
    // Tomorrow the calendar goes on, once.
    day = today + 1;
    ASSERT_TRUE(rewards->Claim());
    EXPECT_EQ(rewards->currentDay(), c.tomorrowsCalendarDay);
    EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), coins + amountOf(c.tomorrowsCalendarDay));
    EXPECT_FALSE(rewards->Claim());
  }
}

// A clock that was never set (1 January 1970) has no dates to claim on.
TEST_F(DailyRewardsTest, AClockThatWasNeverSetClaimsNothing) {
  day = 0;
  EXPECT_FALSE(rewards->canClaim());
  EXPECT_FALSE(rewards->Claim());
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 0);
}

TEST_F(DailyRewardsTest, ClaimEventCarriesTheDayAndListenersFollowEnabling) {
  std::vector<int> heard;
  rewards->subscribe([&heard](int claimed) { heard.push_back(claimed); });
  // Enable, disable, enable: one subscription of the coin link.
  link->setEnabled(false);
  link->setEnabled(true);
  link->setEnabled(false);
  link->setEnabled(true);
  EXPECT_EQ(rewards->listenerCount(), 2u);
  ASSERT_TRUE(rewards->Claim());
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 100);

  // Disabled: the claim is made, but nothing reaches the balance.
  link->setEnabled(false);
  ++day;
  ASSERT_TRUE(rewards->Claim());
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 100);
}

TEST_F(DailyRewardsTest, BalanceStopsAtTheLimit) {
  engine::Prefs::setInt(PrefKeys::Coins, 2147483600);
  ASSERT_TRUE(rewards->Claim());
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 2147483647);
}

TEST(DailyRewardsDayTest, LocalDaysCountFromTheEpoch) {
  // Noon keeps the date the same in every time zone within twelve hours of UTC.
  EXPECT_EQ(DailyRewards::localDay(12 * 3600), 0);
  EXPECT_EQ(DailyRewards::localDay(86400LL * 19000 + 12 * 3600), 19000);
}

}  // namespace
}  // namespace game::testing
