#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Class representing what the game's makers read from the analytics log: how many sessions
// there were, how each level fared (started, won, failed and the success rate), where
// players left (the last event of each session) and which rifles were bought and chosen.
// Lines are taken in the order they were written; a damaged line is skipped and counted.
class AnalyticsReport {
 public:
  struct LevelCounts {
    int started = 0;
    int won = 0;
    int failed = 0;
  };

  // Takes one line of the log.
  void add(std::string_view line);
  // Reads the log of a data folder: the old rotated file first, then the current one.
  // False when neither exists.
  bool read(const std::filesystem::path& folder);
  // The report as printed.
  std::string format() const;

  int sessions() const { return int(lastEvent_.size()); }
  int events() const { return events_; }
  int damagedLines() const { return damaged_; }
  // By level number (1 to 40).
  const std::map<int, LevelCounts>& levels() const { return levels_; }
  // Wins over every level, replays included.
  int levelsWon() const;
  // Levels won at least once.
  int levelsWonOnce() const;
  // Last event name -> number of sessions that ended on it.
  std::map<std::string, int> leavingPoints() const;
  // Rifle number -> count.
  const std::map<int, int>& riflesBought() const { return bought_; }
  const std::map<int, int>& riflesChosen() const { return chosen_; }

  // The log's file name in a data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

 private:
  void count(const std::string& event);

  int events_ = 0;
  int damaged_ = 0;
  std::map<int, LevelCounts> levels_;
  std::map<int, int> bought_;
  std::map<int, int> chosen_;
  // Session id -> its last event.
  std::map<std::string, std::string> lastEvent_;
  // The files read, oldest first.
  std::vector<std::string> files_;
};

// Prints the report of the log in `folder`; returns the exit status.
int runReport(const std::filesystem::path& folder);

}  // namespace app
