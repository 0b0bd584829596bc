#include "app/autoplay_run.h"

#include <cstdio>
#include <vector>

#include <fmt/format.h>

#include "ads/VantrelAdsManager.h"
#include "app/autoplay_menus.h"
#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "prefs/pref_store.h"
#include "scenes/AdsBuilder.h"
#include "state/LevelIndex.h"

namespace app {

namespace {

// A level that has not ended after ten minutes of play is given up, as the player's own
// level loop does.
constexpr int kMaxLevelFrames = 60 * 60 * 10;

void printLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

FrameTask<int> runAutoplay(engine::Engine& engine, Options options, std::function<bool()> stopped) {
  if (!options.levels) {
    // From a start of the game, through the menus.
    MenuAutoplay menus(engine, printLine, stopped);
    co_return co_await menus.run();
  }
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
  bool interrupted = false;
  for (int index = range.first; index <= range.last && !interrupted; ++index) {
    if (stopped()) {
      interrupted = true;
      break;
    }
    co_await player.startLevel(index);
    // Asked every frame, so a stop comes within a frame, not at the end of the level.
    for (int frame = 0; frame < kMaxLevelFrames && !player.outcome(); ++frame) {
      if (stopped()) {
        interrupted = true;
        printLine(fmt::format("level {} interrupted", index));
        break;
      }
      player.step();
      co_await nextFrame();
    }
    if (interrupted) break;
    reports.push_back(co_await player.finishLevel());
    printLine(formatLevelLine(reports.back()));
  }
  // A run whose progress never reached the disk is no success, however it played.
  engine::PrefStore* store = engine.system<engine::PrefStore>();
  const bool saved = store && !store->readOnly() && (!store->dirty() || store->save());
  printLine(formatSummary(reports, saved));
  if (interrupted) co_return kInterruptedExitCode;
  co_return allWon(reports) && saved ? 0 : 1;
}

}  // namespace app
