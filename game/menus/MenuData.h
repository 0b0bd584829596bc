#pragma once

#include <string>
#include <vector>

namespace game {

// One day of the daily-reward calendar: what the panel shows and what a claim pays.
struct DailyRewardRecord {
  std::string unit;     // the word under the amount ("COINS")
  int amount = 0;       // coins a claim of this day adds
  std::string picture;  // the sprite the day's cell shows
};

// Class representing the menus' configuration in data/menus.json: the addresses of the
// rating, more-games and privacy-policy pages, and the 7-day calendar of daily rewards. Its
// job is to load them once, check them and hand them out.
class MenuData {
 public:
  static constexpr int kCalendarDays = 7;

  // The data of this run, loaded on first use from the game's data folder; throws with a
  // clear message when the file is missing or does not fit.
  static const MenuData& get();
  // Loads and checks menus.json in `folder`.
  static MenuData load(const std::string& folder);

  std::string rateUrl;
  std::string moreGamesUrl;
  std::string privacyPolicyUrl;
  std::vector<DailyRewardRecord> dailyRewards;
};

}  // namespace game
