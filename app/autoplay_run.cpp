#include "app/autoplay_run.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "core/clock.h"
#include "core/engine.h"
#include "prefs/pref_store.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "state/level_index.h"

namespace app {

int runAutoplay(const Options& options, const std::filesystem::path& folder) {
  engine::Engine engine(std::make_unique<engine::FixedClock>(1.0 / 60.0));
  engine.addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(engine, engine::AudioOutput::Headless);
  game::registerScenes(engine.scenes());

  const LevelRange range =
      options.levels.value_or(LevelRange{0, game::LevelIndex::kLevelCount - 1});
  AutoplayPlayer player(engine);
  std::vector<LevelReport> reports;
  for (int index = range.first; index <= range.last; ++index) {
    reports.push_back(player.playLevel(index));
    std::printf("%s\n", formatLevelLine(reports.back()).c_str());
    std::fflush(stdout);
  }
  std::printf("%s\n", formatSummary(reports).c_str());
  std::fflush(stdout);
  return allWon(reports) ? 0 : 1;
}

}  // namespace app
