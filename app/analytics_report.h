#pragma once

#include <cstddef>
#include <cstdint>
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
  // Reads the log of a data folder: the old rotated file first, then the current one, line
  // by line and never through a link. A line too long to be an event is skipped and counted
  // as damaged; a file that is no plain file or cannot be read, or is far larger than the
  // game lets a log grow (it is read only so far), is named in problems(). False when
  // neither file exists.
  bool read(const std::filesystem::path& folder);
  // What kept the report from reading the whole log, one sentence each.
  const std::vector<std::string>& problems() const { return problems_; }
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
  // No event comes near this length (bytes).
  static constexpr std::size_t kLongestLine = std::size_t(64) << 10;
  // The game starts a new log at 1 MB; a file many times that is not one it wrote, and is
  // read only this far.
  static constexpr std::uintmax_t kLongestFile = std::uintmax_t(16) << 20;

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
  std::vector<std::string> problems_;
};

// Prints the report of the log in `folder` once the folder passes the save folder's checks;
// returns the exit status: 2 when the folder is missing or not ours alone, 1 when part of the
// log could not be read (the report of the rest is printed).
int runReport(const std::filesystem::path& folder);

}  // namespace app
