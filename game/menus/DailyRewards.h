#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "menus/MenuData.h"
#include "ui/button.h"
#include "ui/text.h"

namespace game {

// Class representing the daily-rewards facility of the menu scene. Its job is to keep the
// 7-day calendar, decide whether today's reward may be claimed, show the reward panel and
// announce each claim with the claimed day (counted from 1). One claim per local calendar
// day: the next local day continues the calendar (day 7 is followed by day 1) and a missed
// day starts it again at day 1. A last claim dated after today (made with the clock ahead,
// or a damaged value) counts as today's claim: nothing more today, and the next claim
// tomorrow by the clock as it is now. Its own state (the day number of the last claim and
// which calendar day it was) lives in the preference store and is saved at once.
class DailyRewards : public engine::Behaviour {
  ENGINE_COMPONENT(DailyRewards)

  // The live facility of the menu scene; empty outside it.
  static inline engine::Ref<DailyRewards> instance;
  // Today as a count of local calendar days; tests and tools replace it (empty: the
  // system clock).
  static inline std::function<int()> clock;
  // The local calendar day of a moment, counted from 1 January 1970.
  static int localDay(long long secondsSinceEpoch);

  // Preference keys of the facility's own state.
  static constexpr std::string_view kLastClaimKey = "DailyRewardLastDay";
  static constexpr std::string_view kStreakKey = "DailyRewardStreak";
  // The day the panel last opened by itself.
  static constexpr std::string_view kShownKey = "DailyRewardShownDay";

  // The amounts per day, day 1 first (scene data).
  std::vector<DailyRewardRecord> calendar;
  // The reward panel, its seven day cells (each with a label "Amount" and a "Claimed"
  // mark among its children), the claim button and the status line.
  engine::Ref<engine::GameObject> panel;
  std::vector<engine::Ref<engine::GameObject>> dayCells;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Text> statusText;
  // Open the panel by itself once a day, the first time `mainMenu` shows that day while a
  // reward is waiting (with no `mainMenu`, the first time the facility runs that day).
  bool showWhenClaimable = true;
  engine::Ref<engine::GameObject> mainMenu;

  // Adds a listener of claims; returns its id for unsubscribe.
  int subscribe(std::function<void(int day)> listener);
  void unsubscribe(int id);
  // Number of listeners now.
  std::size_t listenerCount() const { return listeners_.size(); }

  // The reward record of a calendar day 1 to 7; an empty record outside.
  DailyRewardRecord GetReward(int day) const;
  // Whether a reward may be claimed today.
  bool canClaim() const;
  // The calendar day a claim today gives (1 to 7), or the one claimed today.
  int currentDay() const;
  // Claims today's reward: stores the claim, announces it and saves; false when today's
  // reward was already claimed (or the clock was never set).
  bool Claim();

  // The panel's buttons.
  void ShowPanel();
  void ClosePanel();

 protected:
  void onCreate() override;
  void onStart() override;
  void update() override;
  void onDestroy() override;

 private:
  int todayNumber() const;
  // Dates a last claim later than today to today, and saves.
  void settleClaimAhead();
  void refresh();

  struct Listener {
    int id;
    std::function<void(int)> call;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace game
