#include "app/autoplay_run.h"

#include <cstdio>
#include <vector>

#include "app/autoplay_menus.h"
#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "state/level_index.h"

namespace app {

int runAutoplay(engine::Engine& engine, const Options& options,
                const std::function<bool()>& stopped) {
  if (!options.levels) {
    // From a start of the game, through the menus.
    MenuAutoplay menus(
        engine,
        [](const std::string& line) {
          std::printf("%s\n", line.c_str());
          std::fflush(stdout);
        },
        stopped);
    return menus.run();
  }
  const LevelRange range =
      options.levels.value_or(LevelRange{0, game::LevelIndex::kLevelCount - 1});
  AutoplayPlayer player(engine);
  std::vector<LevelReport> reports;
  for (int index = range.first; index <= range.last && !stopped(); ++index) {
    reports.push_back(player.playLevel(index));
    std::printf("%s\n", formatLevelLine(reports.back()).c_str());
    std::fflush(stdout);
  }
  std::printf("%s\n", formatSummary(reports).c_str());
  std::fflush(stdout);
  return allWon(reports) ? 0 : 1;
}

}  // namespace app
