// Reads the results every benchmark of `make bench` wrote (Google Benchmark's JSON, one file
// per executable) and the goals beside them, and prints one Markdown table: each figure, its
// goal and a mark where it misses. The same table is written to the file named last.
//
//   scopehunt_bench_table GOALS.json RESULTS_DIR OUT.md
//
// A goal names its benchmark by executable and by name (the name as written, matched up to
// its first argument not given) or by a pattern (then in every executable when it names "*"), the
// figure it reads (the wall time, or a counter), the unit it is shown in and the bound it must
// keep.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Seconds in one of the time units Google Benchmark writes or a goal asks for.
std::optional<double> secondsPer(const std::string& unit) {
  static const std::map<std::string, double> units{
      {"ns", 1e-9}, {"us", 1e-6}, {"µs", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};
  const auto found = units.find(unit);
  if (found == units.end()) return std::nullopt;
  return found->second;
}

// Whether a result's name is the wanted one: equal, or the wanted one followed by more
// arguments or the run's own suffixes ("/iterations:3", "/manual_time").
bool sameBenchmark(const std::string& name, const std::string& wanted) {
  return name == wanted ||
         (name.size() > wanted.size() && name.compare(0, wanted.size(), wanted) == 0 &&
          name[wanted.size()] == '/');
}

std::string number(double value) {
  const double size = std::fabs(value);
  if (size >= 1000.0) return fmt::format("{:.0f}", value);
  if (size >= 100.0) return fmt::format("{:.0f}", value);
  if (size >= 10.0) return fmt::format("{:.1f}", value);
  return fmt::format("{:.2f}", value);
}

struct Row {
  std::string what;
  std::string figure;
  std::string goal;
  bool misses = false;
};

// The figure a goal reads from one result, in the goal's unit.
std::optional<double> figureOf(const json& result, const json& goal) {
  const std::string field = goal.value("field", "real_time");
  const std::string unit = goal.value("unit", "");
  if (field == "real_time" || field == "cpu_time") {
    if (!result.contains(field)) return std::nullopt;
    const auto from = secondsPer(result.value("time_unit", "ns"));
    const auto to = secondsPer(unit);
    if (!from || !to) return std::nullopt;
    return result[field].get<double>() * *from / *to;
  }
  if (!result.contains(field) || !result[field].is_number()) return std::nullopt;
  return result[field].get<double>() * goal.value("scale", 1.0);
}

Row rowFor(const json& goal, const json& result, const std::string& what) {
  Row row;
  row.what = what;
  const std::string unit = goal.value("unit", "");
  const std::string bound = goal.value("goal", "<=");
  const double target = goal.value("target", 0.0);
  const std::string shownUnit = unit.empty() ? "" : " " + (unit == "us" ? std::string("µs") : unit);
  row.goal = goal.contains("target")
                 ? fmt::format("{} {}{}", bound == ">=" ? "≥" : "≤", number(target), shownUnit)
                 : "—";
  if (result.value("error_occurred", false)) {
    row.figure = "failed: " + result.value("error_message", std::string("no reason given"));
    row.misses = true;
    return row;
  }
  const std::optional<double> figure = figureOf(result, goal);
  if (!figure) {
    row.figure = "not measured";
    row.misses = true;
    return row;
  }
  row.figure = number(*figure) + shownUnit;
  if (goal.contains("target")) {
    row.misses = bound == ">=" ? !(*figure >= target) : !(*figure <= target);
  }
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s GOALS.json RESULTS_DIR OUT.md\n", argv[0]);
    return 2;
  }
  json goals;
  try {
    std::ifstream in(argv[1]);
    goals = json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: cannot read the goals %s: %s\n", argv[0], argv[1], e.what());
    return 2;
  }
  // Every result of every executable, by executable.
  std::map<std::string, std::vector<json>> results;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
    if (entry.path().extension() != ".json") continue;
    try {
      std::ifstream in(entry.path());
      const json file = json::parse(in);
      for (const json& result : file.value("benchmarks", json::array())) {
        results[entry.path().stem().string()].push_back(result);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: skipping %s: %s\n", argv[0], entry.path().c_str(), e.what());
    }
  }

  std::vector<Row> rows;
  for (const json& goal : goals) {
    const std::string what = goal.value("row", "?");
    // "*" looks in every executable's results.
    const std::string bench = goal.value("bench", "");
    std::vector<const json*> found;
    for (const auto& [executable, list] : results) {
      if (bench != "*" && executable != bench) continue;
      for (const json& result : list) found.push_back(&result);
    }
    std::vector<const json*> matches;
    for (const json* each : found) {
      const json& result = *each;
      if (result.value("run_type", "iteration") != "iteration") continue;
      const std::string name = result.value("name", "");
      const bool hit = goal.contains("match")
                           ? std::regex_search(name, std::regex(goal["match"].get<std::string>()))
                           : sameBenchmark(name, goal.value("name", ""));
      if (hit) matches.push_back(&result);
    }
    if (matches.empty()) {
      Row row = rowFor(goal, json::object(), what);
      row.figure = goal.value("absent", std::string("not measured"));
      rows.push_back(row);
      continue;
    }
    for (const json* result : matches) {
      const std::string label =
          goal.contains("match") ? fmt::format("{} ({})", what, result->value("name", "")) : what;
      rows.push_back(rowFor(goal, *result, label));
    }
  }

  std::string table = "| benchmark | figure | goal | |\n|---|---|---|---|\n";
  int misses = 0;
  for (const Row& row : rows) {
    table += fmt::format("| {} | {} | {} | {} |\n", row.what, row.figure, row.goal,
                         row.misses ? "✗ misses" : "");
    misses += row.misses ? 1 : 0;
  }
  table +=
      "\nThe engine's single-threaded figures are CPU time, what they cost a core of this shared "
      "machine; the builds, the game runs and the drawn frames are wall time.\n";
  table += misses == 0 ? "\nEvery goal is met.\n"
                       : fmt::format("\n{} of {} rows miss their goal.\n", misses, rows.size());
  std::fputs(table.c_str(), stdout);
  std::ofstream out(argv[3], std::ios::trunc);
  out << table;
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
