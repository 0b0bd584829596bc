/*
 * Checks the analytics report in two ways: in process, by feeding AnalyticsReport lines or a
 * folder and comparing its counters and text, and as a command, by running the program with
 * --report and checking exit status, output and errors. The tests that use the disk work in a
 * temporary folder named after the process id. They clear it before they begin, so leftovers
 * cannot change the counts, and remove it at the end.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/analytics.h"
#include "app/analytics_report.h"
#include "support/run_program.h"

namespace app {
namespace {

// Builds a log line with the engine's own writer, so the input follows the format it logs. The
// time is fixed because the expected counts do not depend on it.
std::string line(const char* session, const char* event) {
  return engine::Analytics::jsonLine("2026-12-25T05:00:00.000Z", session, event);
}

TEST(AnalyticsReport, CountsLevelsSessionsLeavingPointsAndRiflesSkippingDamagedLines) {
  AnalyticsReport report;
  for (const std::string& text : {
           line("a", "Level_Started_1"),
           line("a", "GP_Fail_1"),
           line("a", "GP_Fail_Restart_1"),  // a navigation event, not a second failure
           line("a", "Level_Started_1"),
           line("a", "GP_Success_1"),
           line("b", "Level_Started_2"),
           std::string(R"({"time":"x","session":"b","event":"GP_Succ)"),  // cut short
           std::string("not json at all"),
           std::string(R"({"time":"x","session":"b"})"),               // no event
           std::string(R"({"time":"x","session":7,"event":"Play"})"),  // wrong type
           line("b", "Weapon_Bought_2"),
           line("b", "Weapon_2"),
           line("c", "Level_Started_2"),
           line("c", "GP_Fail_2"),
       }) {
    report.add(text);
  }
  // Fourteen lines go in. Four are damaged, and the ten others are five from session a, three from
  // b and two from c.
  EXPECT_EQ(report.sessions(), 3);
  EXPECT_EQ(report.events(), 10);
  EXPECT_EQ(report.damagedLines(), 4);
  ASSERT_EQ(report.levels().size(), 2u);
  const auto& first = report.levels().at(1);
  EXPECT_EQ(first.started, 2);
  EXPECT_EQ(first.won, 1);
  EXPECT_EQ(first.failed, 1);
  // Sessions b and c each start level 2 once; the counts of a level are summed over sessions.
  EXPECT_EQ(report.levels().at(2).started, 2);
  EXPECT_EQ(report.levelsWon(), 1);
  EXPECT_EQ(report.levelsWonOnce(), 1);
  // The leaving point is the last readable event of a session, so b ends on "Weapon_2".
  EXPECT_EQ(report.leavingPoints(),
            (std::map<std::string, int>{{"GP_Success_1", 1}, {"Weapon_2", 1}, {"GP_Fail_2", 1}}));
  EXPECT_EQ(report.riflesBought(), (std::map<int, int>{{2, 1}}));
  EXPECT_EQ(report.riflesChosen(), (std::map<int, int>{{2, 1}}));

  const std::string printed = report.format();
  EXPECT_THAT(printed, ::testing::HasSubstr("3 sessions, 10 events, 4 damaged lines skipped"));
  // The columns are level, started, won, failed and a percentage; level 1 with one win in two
  // starts gives 50%. The pattern allows any number of spaces between them, so column widths may
  // change.
  EXPECT_THAT(printed, ::testing::ContainsRegex(" 1 +2 +1 +1 +50%"));
  EXPECT_THAT(printed, ::testing::ContainsRegex(" 2 +2 +0 +1 +0%"));
}

// A level played again after it was won counts a second win, but is one level won.
TEST(AnalyticsReport, ReplayedLevelsCountEveryWinAndOneLevelWon) {
  AnalyticsReport report;
  for (const char* event : {"Level_Started_5", "GP_Success_5", "Level_Started_5", "GP_Success_5",
                            "Level_Started_6", "GP_Success_6", "Level_Started_7", "GP_Fail_7"}) {
    report.add(line("r", event));
  }
  // Level 5 is won twice and level 6 once, which makes three wins on two different levels. Level 7
  // only fails and adds to neither.
  EXPECT_EQ(report.levelsWon(), 3);
  EXPECT_EQ(report.levelsWonOnce(), 2);
  EXPECT_THAT(report.format(), ::testing::HasSubstr("Levels (2 won at least once)"));
}

TEST(AnalyticsReport, ReadsTheRotatedFileBeforeTheCurrentOne) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("scopehunt-report-rotated-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Each unnamed stream closes at the end of its statement, so the text is on disk before the
  // report reads it.
  std::ofstream(folder / "analytics.jsonl.1") << line("s", "Level_Started_3") << "\n"
                                              << line("s", "GP_Fail_3") << "\n";
  // The session goes on in the newer file; its last event is there.
  std::ofstream(folder / "analytics.jsonl") << line("s", "GP_Success_3") << "\n";
  AnalyticsReport report;
  ASSERT_TRUE(report.read(folder));
  EXPECT_EQ(report.sessions(), 1);
  // This depends on the reading order: with the newer file read first, the session would appear to
  // end on "GP_Fail_3".
  EXPECT_EQ(report.leavingPoints(), (std::map<std::string, int>{{"GP_Success_3", 1}}));
  EXPECT_EQ(report.levels().at(3).won, 1);
  EXPECT_EQ(report.levels().at(3).failed, 1);
  AnalyticsReport empty;
  EXPECT_FALSE(empty.read(folder / "missing"));
  std::filesystem::remove_all(folder);
}

// The command a maker runs: the report of a data folder, a clear refusal for a missing one,
// and no game run alongside.
TEST(AnalyticsReport, TheReportCommand) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("scopehunt-report-command-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "data");
  // The "{broken" line between two good ones is the one damaged line expected below, and the event
  // after it must still count.
  std::ofstream(folder / "data" / "analytics.jsonl")
      << line("s", "Level_Started_1") << "\n{broken\n"
      << line("s", "GP_Success_1") << "\n";
  const std::string dir = (folder / "data").string();

  const auto report =
      testing_support::runProgram(SCOPEHUNT_PROGRAM, {"--report", "--data-dir", dir}, {}, folder);
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_THAT(report.out, ::testing::HasSubstr("1 sessions, 2 events, 1 damaged lines skipped"));
  EXPECT_THAT(report.out, ::testing::ContainsRegex(" 1 +1 +1 +0 +100%"));
  // Reading the log leaves the folder as it was.
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "scopehunt.log"));

  const auto missing = testing_support::runProgram(
      SCOPEHUNT_PROGRAM, {"--report", "--data-dir", (folder / "none").string()}, {}, folder);
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, ::testing::HasSubstr("no data folder"));

  // The data folder is the valid one from the first run, so status 2 here comes from joining
  // --report with the play switches.
  const auto withPlay = testing_support::runProgram(
      SCOPEHUNT_PROGRAM, {"--report", "--autoplay", "--headless", "--data-dir", dir}, {}, folder);
  EXPECT_EQ(withPlay.status, 2);
  std::filesystem::remove_all(folder);
}

// The log is outside input: it is read after the folder passes the save folder's checks,
// only as a plain file of the folder, line by line and only so far. A FIFO, a link out of
// the folder or a file of gigabytes is named on one line and the report of the rest printed.
// (The timeout stands guard over a hang; it measures nothing.)
TEST(AnalyticsReport, TheLogIsReadAsAPlainFileOfAFolderOfOurOwnAndOnlySoFar) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("scopehunt-report-outside-" + std::to_string(::getpid()));
  // The data folder lies one level below root, which leaves room for a file outside it that a link
  // can point to.
  const fs::path data = root / "data";
  const fs::path log = data / AnalyticsReport::kFileName;
  const fs::path rotated = data / (std::string(AnalyticsReport::kFileName) + ".1");
  struct Case {
    const char* what;
    std::function<void()> plant;
    int status;
    const char* said;
    const char* counted;
  };
  const Case cases[] = {
      {"a FIFO where the log should be",
       [&] {
         // A fatal assertion inside a lambda leaves only the lambda, so the case below would still
         // run the program after a failed mkfifo.
         ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
         // The rotated file stays readable: its one event must be counted although the current log
         // is refused.
         std::ofstream(rotated) << line("s", "Level_Started_1") << "\n";
       },
       1, "analytics.jsonl: not a plain file", "1 sessions, 1 events"},
      {"a link to a log outside the folder",
       [&] {
         std::ofstream(root / "elsewhere.jsonl") << line("x", "Level_Started_9") << "\n";
         fs::create_symlink(root / "elsewhere.jsonl", log);
       },
       1, "is a link, which is not followed", "0 sessions, 0 events"},
      {"a rotated log of 3 GB and an overlong line",
       [&] {
         std::ofstream(rotated) << line("s", "Level_Started_2") << "\n";
         // The cast comes before the shift because 3 << 30 is 3,221,225,472, too large for a
         // 32-bit int. The one real line stays at the start of the file, within the part that is
         // read.
         fs::resize_file(rotated, std::uintmax_t(3) << 30);
         // One byte over the limit makes the middle line damaged. The lines on both sides of it
         // count, which with the rotated file's line gives three events.
         std::ofstream(log) << line("s", "GP_Success_2") << "\n"
                            << std::string(AnalyticsReport::kLongestLine + 1, 'x') << "\n"
                            << line("s", "GP_Fail_2") << "\n";
       },
       1, "only its first 16 MB were read", "1 sessions, 3 events, 1 damaged lines skipped"},
      {"a folder others can write to",
       [&] {
         std::ofstream(log) << line("s", "Level_Started_1") << "\n";
         fs::permissions(data, fs::perms::all);
       },
       2, "can be written by others", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(data);
    // Sets the mode to 0700 whatever the umask is, so only the case that opens the folder to
    // everyone meets that refusal.
    fs::permissions(data, fs::perms::owner_all);
    c.plant();
    // If the limit of 60 seconds runs out, timeout exits with 124, which matches no expected
    // status, so a hang shows up as a failed case.
    const auto report = testing_support::runProgram(
        "/usr/bin/timeout", {"60", SCOPEHUNT_PROGRAM, "--report", "--data-dir", data.string()}, {},
        root);
    EXPECT_EQ(report.status, c.status) << report.err;
    EXPECT_THAT(report.err, ::testing::HasSubstr(c.said));
    // Exactly one line break means one message per problem, with no further errors following from
    // it.
    EXPECT_EQ(std::count(report.err.begin(), report.err.end(), '\n'), 1) << report.err;
    EXPECT_THAT(report.out, ::testing::HasSubstr(c.counted));
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
