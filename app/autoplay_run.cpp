#include "app/autoplay_run.h"

#include <cstdio>
#include <vector>

#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "prefs/pref_store.h"
#include "state/level_index.h"

namespace app {

int runAutoplay(engine::Engine& engine, const Options& options,
                const std::function<bool()>& stopped) {
  const LevelRange range =
      options.levels.value_or(LevelRange{0, game::LevelIndex::kLevelCount - 1});
  AutoplayPlayer player(engine);
  std::vector<LevelReport> reports;
  for (int index = range.first; index <= range.last && !stopped(); ++index) {
    reports.push_back(player.playLevel(index));
    std::printf("%s\n", formatLevelLine(reports.back()).c_str());
    std::fflush(stdout);
  }
  // A run whose progress never reached the disk is no success, however it played.
  engine::PrefStore* store = engine.system<engine::PrefStore>();
  const bool saved = store && !store->readOnly() && (!store->dirty() || store->save());
  std::printf("%s\n", formatSummary(reports, saved).c_str());
  std::fflush(stdout);
  return allWon(reports) && saved ? 0 : 1;
}

}  // namespace app
