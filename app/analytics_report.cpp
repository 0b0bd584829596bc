/*
 * Turns the analytics log of a data folder into a printed report. runReport checks the folder, has
 * read pass each line to add, then prints what format builds. Each accepted line updates the
 * session's last event and, through count, the level and rifle tallies; format only reads these,
 * so all reading must come first. A later line replaces its session's earlier event, so the older
 * file has to be read before the current one. Bad lines and files are counted or noted, and the
 * rest is still reported.
 */
#include "app/analytics_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "prefs/data_folder.h"
#include "prefs/safe_file.h"

namespace app {

namespace {

// The number after `prefix` when `name` is the prefix followed by decimal digits only.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // At most six digits, so the value fits an int and from_chars cannot overflow; its result
  // therefore needs no check. "Level_Started_12" gives 12, while "Level_Started_1234567" and
  // "Level_Started_1a" give nothing.
  if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string percent(int part, int whole) {
  // With nothing to divide by, a dash is shown instead of a rate. Otherwise 7 of 9 gives "78%";
  // the 100.0 comes first to keep the division out of integers.
  if (whole <= 0) return "-";
  return fmt::format("{:.0f}%", 100.0 * part / whole);
}

}  // namespace

void AnalyticsReport::add(std::string_view line) {
  if (line.empty()) return;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
  // object, so every text lookup below yields null.
  const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
  const auto text = [&record](const char* key) -> const std::string* {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  // These pointers look into record and are valid only while it lives; the maps below take copies.
  const std::string* session = text("session");
  const std::string* event = text("event");
  // The time must be present as a string, but its value is not used: order comes from the position
  // in the log.
  if (record.is_discarded() || !text("time") || !session || !event || event->empty()) {
    ++damaged_;
    return;
  }
  ++events_;
  // Overwriting leaves the latest event per session, and the number of keys is the number of
  // sessions.
  lastEvent_[*session] = *event;
  count(*event);
}

void AnalyticsReport::count(const std::string& event) {
  // The subscript creates a zeroed entry for a level seen for the first time, so a level known
  // only from a win or a fail still gets a row.
  if (auto level = numberAfter(event, "Level_Started_")) ++levels_[*level].started;
  if (auto level = numberAfter(event, "GP_Success_")) ++levels_[*level].won;
  if (auto level = numberAfter(event, "GP_Fail_")) ++levels_[*level].failed;
  if (auto rifle = numberAfter(event, "Weapon_Bought_")) ++bought_[*rifle];
  // "Weapon_Bought_3" does not count here as well: after "Weapon_" comes "Bought_3", which is not
  // all digits.
  if (auto rifle = numberAfter(event, "Weapon_")) ++chosen_[*rifle];
}

bool AnalyticsReport::read(const std::filesystem::path& folder) {
  const std::filesystem::path current = folder / kFileName;
  bool found = false;
  for (const std::filesystem::path& path :
       {std::filesystem::path(current.string() + ".1"), current}) {
    engine::LinesRead lines;
    std::string error;
    switch (engine::readLines(
        path, kLongestLine, kLongestFile, [this](std::string_view line) { add(line); }, lines,
        error)) {
      case engine::ReadResult::Missing:
        // Goes on to the next file and skips the line that sets found, so only two missing files
        // make read return false.
        continue;
      case engine::ReadResult::Failed:
        // A file that exists but fails still counts as found; the report is printed and the
        // problem makes runReport return 1.
        problems_.push_back(error + "; left out of the report");
        break;
      case engine::ReadResult::Read:
      case engine::ReadResult::TooLarge:
        files_.push_back(path.string());
        break;
    }
    found = true;
    damaged_ += int(lines.longLines);
    if (lines.cut) {
      problems_.push_back(
          fmt::format("{} is larger than any log the game writes; only its first {} MB were read",
                      path.string(), kLongestFile >> 20));
    }
  }
  return found;
}

int AnalyticsReport::levelsWon() const {
  int won = 0;
  for (const auto& [level, counts] : levels_) won += counts.won;
  return won;
}

int AnalyticsReport::levelsWonOnce() const {
  // Counts levels, not wins: a level won three times adds one here and three in levelsWon.
  return int(std::count_if(levels_.begin(), levels_.end(),
                           [](const auto& level) { return level.second.won > 0; }));
}

std::map<std::string, int> AnalyticsReport::leavingPoints() const {
  std::map<std::string, int> points;
  for (const auto& [session, event] : lastEvent_) ++points[event];
  return points;
}

std::string AnalyticsReport::format() const {
  std::string out = fmt::format("scopehunt analytics: {} sessions, {} events", sessions(), events_);
  if (damaged_ > 0) out += fmt::format(", {} damaged lines skipped", damaged_);
  out += "\n";
  for (const std::string& file : files_) out += fmt::format("  from {}\n", file);

  out += fmt::format("\nLevels ({} won at least once)\n", levelsWonOnce());
  out += fmt::format("{:>7} {:>8} {:>6} {:>7} {:>8}\n", "level", "started", "won", "failed",
                     "success");
  LevelCounts total;
  for (const auto& [level, counts] : levels_) {
    out += fmt::format("{:>7} {:>8} {:>6} {:>7} {:>8}\n", level, counts.started, counts.won,
                       counts.failed, percent(counts.won, counts.started));
    total.started += counts.started;
    total.won += counts.won;
    total.failed += counts.failed;
  }
  // The overall rate comes from the summed counts, not from averaging the rows: 1 of 1 and 1 of 3
  // give 50%, not 67%.
  out += fmt::format("{:>7} {:>8} {:>6} {:>7} {:>8}\n", "all", total.started, total.won,
                     total.failed, percent(total.won, total.started));

  out += "\nWhere players leave (last event of each session)\n";
  const std::map<std::string, int> leaving = leavingPoints();
  std::vector<std::pair<std::string, int>> points(leaving.begin(), leaving.end());
  // The map hands over events in name order, and the stable sort keeps that order among events
  // with equal counts.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (points.empty()) out += "  (no sessions)\n";
  for (const auto& [event, sessionsEnded] : points) {
    out += fmt::format("  {:<28} {:>5}  {:>4}\n", event, sessionsEnded,
                       percent(sessionsEnded, sessions()));
  }

  const auto rifles = [&out](const char* title, const std::map<int, int>& counts) {
    out += fmt::format("\n{}\n", title);
    if (counts.empty()) out += "  (none)\n";
    for (const auto& [rifle, n] : counts) out += fmt::format("  rifle {:<3} {:>5}\n", rifle, n);
  };
  rifles("Rifles bought", bought_);
  rifles("Rifles chosen for play", chosen_);
  return out;
}

int runReport(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "scopehunt: no data folder at %s\n", folder.string().c_str());
    return 2;
  }
  // The logs are read only from a folder the save itself would be kept in.
  std::string error;
  if (!engine::checkDataFolder(folder, error)) {
    std::fprintf(stderr, "scopehunt: %s\n", error.c_str());
    return 2;
  }
  AnalyticsReport report;
  if (!report.read(folder)) {
    std::printf("scopehunt: no analytics log in %s (events are kept only after an online start)\n",
                folder.string().c_str());
    return 0;
  }
  for (const std::string& problem : report.problems()) {
    std::fprintf(stderr, "scopehunt: %s\n", problem.c_str());
  }
  std::fputs(report.format().c_str(), stdout);
  return report.problems().empty() ? 0 : 1;
}

}  // namespace app
