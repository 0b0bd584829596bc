#include "app/autoplay_run.h"

#include <cstdio>
#include <vector>

#include "ads/VantrelAdsManager.h"
#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "scenes/AdsBuilder.h"
#include "state/level_index.h"

namespace app {

int runAutoplay(engine::Engine& engine, const Options& options,
                const std::function<bool()>& stopped) {
  const LevelRange range =
      options.levels.value_or(LevelRange{0, game::LevelIndex::kLevelCount - 1});
  // The levels are loaded directly, past the start scene: the ad manager it would have made
  // is made here.
  if (!game::VantrelAdsManager::Instance) {
    engine::Engine::BuildScope scope(engine);
    game::AdsBuilder::manager(engine);
  }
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
