/*
 * Turns the level reports of an autoplay run into its printed text lines and into one verdict on
 * the whole run, reading the reports without changing them.
 */
#include "app/autoplay_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace app {

std::string formatLevelLine(const LevelReport& report) {
  // Whole seconds, as the countdown shows them; never below zero.
  const int secondsLeft = int(std::floor(std::max(report.timeLeft, 0.0f)));
  return fmt::format("level {} {} kills={}/{} coins=+{} shots={} hits={} thermal={} time_left={}",
                     report.index, report.won ? "won" : "failed", report.kills, report.target,
                     report.reward, report.shots, report.hits, report.thermal, secondsLeft);
}

std::string formatSummary(const std::vector<LevelReport>& reports, bool saved) {
  const auto won = std::count_if(reports.begin(), reports.end(),
                                 [](const LevelReport& report) { return report.won; });
  std::int64_t coins = 0;
  for (const LevelReport& report : reports) coins += report.reward;
  // The size is unsigned, so it is made signed before the wins are taken off: 3 reports with 2 won
  // give failed=1.
  return fmt::format("summary played={} won={} failed={} coins={}{}", reports.size(), won,
                     std::int64_t(reports.size()) - won, coins, saved ? "" : " saved=no");
}

bool allWon(const std::vector<LevelReport>& reports) {
  // The empty check is needed because all_of is true for an empty range, which would turn a run
  // without levels into a success.
  return !reports.empty() && std::all_of(reports.begin(), reports.end(),
                                         [](const LevelReport& report) { return report.won; });
}

}  // namespace app
