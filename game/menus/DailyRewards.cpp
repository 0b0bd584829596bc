#include "menus/DailyRewards.h"

#include <cstdint>
#include <ctime>

#include <fmt/format.h>

#include "core/log.h"
#include "core/statics.h"
#include "menus/MenuActions.h"
#include "prefs/prefs.h"

namespace game {

namespace {

const engine::StaticReset reset{[] {
  DailyRewards::instance = nullptr;
  DailyRewards::clock = nullptr;
}};

// Days from 1970-01-01 to a civil date (the proleptic Gregorian calendar).
int daysFromCivil(int year, unsigned month, unsigned day) {
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = unsigned(year - era * 400);
  // March counts as month 0, so 1 March gives 0 and 1 January gives 306.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The offset makes 1970-01-01 day 0: era 4 gives 584388, the day within the era is 135080, and
  // their sum is 719468.
  return era * 146097 + int(dayOfEra) - 719468;
}

}  // namespace

int DailyRewards::localDay(long long secondsSinceEpoch) {
  const std::time_t moment = std::time_t(secondsSinceEpoch);
  std::tm local{};
  localtime_r(&moment, &local);
  return daysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

int DailyRewards::todayNumber() const {
  if (clock) return clock();
  return localDay(std::time(nullptr));
}

void DailyRewards::onCreate() {
  instance = this;
}

void DailyRewards::onStart() {
  refresh();
}

void DailyRewards::update() {
  if (!showWhenClaimable || !panel) return;
  const int today = todayNumber();
  if (engine::Prefs::getInt(kShownKey) == today) return;
  if (mainMenu && !mainMenu->activeInHierarchy()) return;
  if (!canClaim()) return;
  // Once a day: the button opens it any time after that.
  engine::Prefs::setInt(kShownKey, today);
  panel->setActive(true);
}

void DailyRewards::onDestroy() {
  // A newer instance may have taken the pointer over, and it must not be cleared then.
  if (instance.get() == this) instance = nullptr;
}

int DailyRewards::subscribe(std::function<void(int)> listener) {
  // Ids only count up, so an old id can't remove a later listener.
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void DailyRewards::unsubscribe(int id) {
  std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

DailyRewardRecord DailyRewards::GetReward(int day) const {
  if (day < 1 || day > int(calendar.size())) return {};
  return calendar[std::size_t(day - 1)];
}

bool DailyRewards::canClaim() const {
  if (calendar.empty()) return false;
  const int today = todayNumber();
  // A clock on 1 January 1970 or before was never set; its days are no dates.
  if (today < 1) return false;
  const int last = engine::Prefs::getInt(kLastClaimKey);
  // Never claimed, or a later day than the last claim. A last claim later than today counts
  // as today's (see settleClaimAhead).
  return last == 0 || today > last;
}

void DailyRewards::settleClaimAhead() {
  const int today = todayNumber();
  const int last = engine::Prefs::getInt(kLastClaimKey);
  if (today < 1 || last <= today) return;
  // The last claim is dated after today: it was made with the clock ahead, or the value is
  // damaged. It counts as today's claim, so the next one comes tomorrow by the clock as it is
  // now, instead of when the wrong date comes round.
  engine::Prefs::setInt(kLastClaimKey, today);
  engine::Log::info(
      "daily reward: the last claim was dated {} days after today; it counts as today's",
      std::int64_t(last) - today);
  if (!engine::Prefs::save()) engine::Log::warning("daily reward: the save will be retried");
}

int DailyRewards::currentDay() const {
  const int days = int(calendar.size());
  if (days == 0) return 0;
  const int last = engine::Prefs::getInt(kLastClaimKey);
  const int streak = engine::Prefs::getInt(kStreakKey);
  // A streak beyond the calendar, as after the calendar got shorter, starts again at day 1.
  if (last == 0 || streak < 1 || streak > days) return 1;
  const int now = todayNumber();
  if (now <= last) return streak;
  // The next day continues the calendar; a missed day starts it again.
  if (now == last + 1) return streak % days + 1;
  return 1;
}

bool DailyRewards::Claim() {
  if (!canClaim()) {
    refresh();
    return false;
  }
  // Must be read before either key is written: with last claim 100, streak 3 and today 101 it is
  // 4, but once the last claim says 101 it would be 3.
  const int day = currentDay();
  engine::Prefs::setInt(kLastClaimKey, todayNumber());
  engine::Prefs::setInt(kStreakKey, day);
  // A listener may unsubscribe while it is told; walk a snapshot.
  const std::vector<Listener> told = listeners_;
  for (const Listener& listener : told) listener.call(day);
  if (!engine::Prefs::save()) engine::Log::warning("daily reward: the save will be retried");
  refresh();
  return true;
}

void DailyRewards::ShowPanel() {
  refresh();
  MenuActions::setActive(panel, true);
}

void DailyRewards::ClosePanel() {
  MenuActions::setActive(panel, false);
}

void DailyRewards::refresh() {
  settleClaimAhead();
  const bool claimable = canClaim();
  const int day = currentDay();
  for (std::size_t i = 0; i < dayCells.size(); ++i) {
    const engine::Ref<engine::GameObject>& cell = dayCells[i];
    if (!cell) continue;
    const int cellDay = int(i) + 1;
    // Days before today's are taken; today's is taken once claimed.
    const bool claimed = cellDay < day || (cellDay == day && !claimable);
    if (engine::Transform* mark = cell->transform()->find("Claimed")) {
      mark->gameObject()->setActive(claimed);
    }
    if (engine::Transform* today = cell->transform()->find("Today")) {
      today->gameObject()->setActive(cellDay == day);
    }
  }
  if (claimButton) claimButton->setInteractable(claimable);
  const DailyRewardRecord reward = GetReward(day);
  MenuActions::setText(statusText,
                       claimable ? fmt::format("DAY {}: {} {}", day, reward.amount, reward.unit)
                                 : std::string("COME BACK TOMORROW"));
}

}  // namespace game
