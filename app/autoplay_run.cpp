#include "app/autoplay_run.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "ads/VantrelAdsManager.h"
#include "app/autoplay_menus.h"
#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "prefs/pref_store.h"
#include "scenes/AdsBuilder.h"
#include "state/level_index.h"

namespace app {

namespace {

// A level that has not ended after ten minutes of play is given up, as the player's own
// level loop does.
constexpr int kMaxLevelFrames = 60 * 60 * 10;

void printLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The levels loaded directly, past the menus, a frame at a time.
class LevelsRun final : public AutoplayRun {
 public:
  LevelsRun(engine::Engine& engine, LevelRange range, std::function<bool()> stopped)
      : engine_(engine), range_(range), stopped_(std::move(stopped)), player_(engine) {}

  bool step() override {
    if (!started_) {
      if (stopped()) return false;
      player_.startLevel(index_);
      started_ = true;
      frame_ = 0;
    }
    if (frame_ < kMaxLevelFrames && !player_.outcome()) {
      // Asked every frame, so a stop comes within a frame, not at the end of the level.
      if (stopped()) return false;
      player_.step();
      engine_.runFrame();
      ++frame_;
      return true;
    }
    reports_.push_back(player_.finishLevel());
    printLine(formatLevelLine(reports_.back()));
    started_ = false;
    ++index_;
    return index_ <= range_.last;
  }

  int finish() override {
    // A run whose progress never reached the disk is no success, however it played.
    engine::PrefStore* store = engine_.system<engine::PrefStore>();
    const bool saved = store && !store->readOnly() && (!store->dirty() || store->save());
    printLine(formatSummary(reports_, saved));
    if (interrupted_) return kInterruptedExitCode;
    return allWon(reports_) && saved ? 0 : 1;
  }

 private:
  bool stopped() {
    if (interrupted_ || !stopped_()) return interrupted_;
    interrupted_ = true;
    if (started_) printLine(fmt::format("level {} interrupted", index_));
    return true;
  }

  engine::Engine& engine_;
  const LevelRange range_;
  const std::function<bool()> stopped_;
  AutoplayPlayer player_;
  std::vector<LevelReport> reports_;
  int index_ = range_.first;
  int frame_ = 0;
  bool started_ = false;
  bool interrupted_ = false;
};

// Through the menus from a start of the game, which runs its own frames.
class MenusRun final : public AutoplayRun {
 public:
  MenusRun(engine::Engine& engine, std::function<bool()> stopped)
      : engine_(engine), stopped_(std::move(stopped)) {}
  bool step() override {
    status_ = MenuAutoplay(engine_, printLine, stopped_).run();
    return false;
  }
  int finish() override { return status_; }

 private:
  engine::Engine& engine_;
  const std::function<bool()> stopped_;
  int status_ = 1;
};

}  // namespace

std::unique_ptr<AutoplayRun> startAutoplay(engine::Engine& engine, const Options& options,
                                           std::function<bool()> stopped) {
  if (!options.levels) return std::make_unique<MenusRun>(engine, std::move(stopped));
  // The levels are loaded directly, past the start scene: the ad manager it would have made
  // is made here.
  if (!game::VantrelAdsManager::Instance) {
    engine::Engine::BuildScope scope(engine);
    game::AdsBuilder::manager(engine);
  }
  return std::make_unique<LevelsRun>(engine, *options.levels, std::move(stopped));
}

int runAutoplay(engine::Engine& engine, const Options& options,
                const std::function<bool()>& stopped) {
  std::unique_ptr<AutoplayRun> run = startAutoplay(engine, options, stopped);
  while (run->step()) {
  }
  return run->finish();
}

}  // namespace app
