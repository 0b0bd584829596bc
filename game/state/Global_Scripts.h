#pragma once

namespace game {

// Class representing the game state shared by every scene of one run: the chosen level,
// which the menu hands to the play scene, and the clock flags of the running level. It
// only has static fields, survives every scene load and is never saved; a registered
// reset puts the fields back to their process-start values for tests.
class Global_Scripts {
 public:
  Global_Scripts() = delete;

  // The level being played or about to be played, 0 to 39; 2 until the menu first sets it.
  static int CurrLevelIndex;
  // The level the level lists bring into view; -1 until set in this run.
  static int LastPlayed;
  // The level clock may run: the objective is acknowledged and the level is not paused.
  static bool GameStarted;
  // The current level has ended (won, or its countdown ran out); stops the countdown.
  static bool timeOver;
};

}  // namespace game
