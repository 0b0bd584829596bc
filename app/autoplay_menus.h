#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay_player.h"
#include "app/autoplay_report.h"
#include "app/frame_task.h"
#include "core/engine.h"

namespace engine {
class GameObject;
}

namespace app {

// What the built-in player did in a run through the menus, besides the levels.
struct MenuRunTotals {
  // Coins the daily rewards paid, and coins the rifles cost.
  std::int64_t daily = 0;
  std::int64_t spent = 0;
  // "Coins" in the save at the end.
  std::int32_t balance = 0;
  // The run's progress reached the disk.
  bool saved = true;
};

// The closing line of a run through the menus: "summary played=40 won=40 failed=0
// coins=41850 daily=250 spent=24000 balance=18100", ending in " saved=no" when the progress
// did not reach the disk.
std::string formatMenuSummary(const std::vector<LevelReport>& reports, const MenuRunTotals& totals);

// Class representing the built-in player going through the whole game as a person would,
// from the start scene on, only by tapping what is on screen: it accepts the privacy
// policy, waits out the splash, claims the daily reward, opens the level selection, takes
// mode 1 in the forest, waits for the lock display, taps the open level and plays it, taps
// NEXT and goes on through level 19; it buys each rifle of the shop as soon as the balance
// allows and selects it; then it takes mode 2 in the snow for levels 20 to 39. The dearest
// rifles cost more than one way through the levels pays, so then, as a player saving up
// for them would, it plays the open levels again from the first (each win pays again)
// until the shop has nothing left to sell. It closes any full-screen advertisement that
// comes up. Each level is played by AutoplayPlayer.
class MenuAutoplay {
 public:
  using Print = std::function<void(const std::string&)>;

  MenuAutoplay(engine::Engine& engine, Print print, std::function<bool()> stopped);

  // Plays levels `first` to `last` (0 to 39 by default) from a start of the game, then up
  // to `replays` more plays of them, in order and round again, while a rifle of the shop is
  // still to be bought; prints a line per level, purchase and daily reward and the summary;
  // 0 when every level played was won and saved, kInterruptedExitCode when stopped.
  FrameTask<int> run(int first = 0, int last = 39, int replays = kRifleReplays);

  const std::vector<LevelReport>& reports() const { return reports_; }
  const MenuRunTotals& totals() const { return totals_; }

  // Attempts at one level before the run gives up.
  static constexpr int kAttempts = 3;
  // Plays after the last level, at most, to save up for the rifles still in the shop: about
  // three times what the dearest ones need at a level's usual pay.
  static constexpr int kRifleReplays = 200;

 private:
  // One frame, after closing a full-screen advertisement that is up.
  FrameTask<> frame();
  // Frames until `done` holds (true) or `seconds` of real time have passed (false).
  FrameTask<bool> waitFor(std::function<bool()> done, double seconds);
  // Taps the named widget when it is on screen and takes the tap; false otherwise.
  FrameTask<bool> tap(std::string name);
  bool shown(std::string_view name) const;
  bool interactive(std::string_view name) const;
  // Whether a new menu scene is up and has had its first frames.
  bool inMenu() const;

  FrameTask<bool> passStart();
  FrameTask<> claimDaily();
  FrameTask<> buyRifles();
  std::optional<int> nextRifle() const;
  FrameTask<bool> openLevel(int index);
  FrameTask<bool> revealLevel(engine::GameObject& level);
  // The level's report, or nothing when the run was stopped during it.
  FrameTask<std::optional<LevelReport>> playOpenLevel(int index);
  // Buys what the balance allows, then plays level `index` through the menus until it is
  // won, at most kAttempts times; false when it was not won or the run was stopped.
  FrameTask<bool> playThroughMenus(int index);

  engine::Engine& engine_;
  Print print_;
  std::function<bool()> stopped_;
  AutoplayPlayer player_;
  std::vector<LevelReport> reports_;
  MenuRunTotals totals_;
};

}  // namespace app
