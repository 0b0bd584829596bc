#pragma once

#include <string>
#include <vector>

namespace app {

// What the built-in player reports of one level it played.
struct LevelReport {
  int index = 0;
  bool won = false;
  int kills = 0;
  int target = 0;
  // Coins the level paid into the save.
  int reward = 0;
  // Shots the rifle fired.
  int shots = 0;
  // Seconds left on the level's countdown when it ended.
  float timeLeft = 0.0f;
  // Times the hunter was hurt (bitten by a charging animal).
  int hits = 0;
  // Times thermal vision was switched on.
  int thermal = 0;
};

// One line per level: "level 3 won kills=2/2 coins=+350 shots=3 hits=0 thermal=1 time_left=41".
std::string formatLevelLine(const LevelReport& report);
// The closing line: "summary played=2 won=1 failed=1 coins=350", ending in " saved=no" when
// the progress of the run did not reach the disk.
std::string formatSummary(const std::vector<LevelReport>& reports, bool saved = true);
// True when at least one level was played and every one was won.
bool allWon(const std::vector<LevelReport>& reports);

}  // namespace app
