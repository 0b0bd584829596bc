/*
 * Checks the analytics events in two places: the list held in memory and the JSON-lines file named
 * by setLogFile. The calls are static, but every test creates an Engine before it logs. Collection
 * starts switched off, so a test that wants events enables it first, and the tests that read the
 * file back call flushLog before they do.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/analytics.h"
#include "core/engine.h"

namespace engine {
namespace {

TEST(Analytics, EventsAreDroppedUntilCollectionIsEnabledThenKeptInOrder) {
  Engine engine;
  Analytics::logEvent("early");
  EXPECT_TRUE(Analytics::events().empty());
  Analytics::setCollectionEnabled(true);
  Analytics::logEvent("GP_Fail_5");
  Analytics::logEvent("GP_Success_5");
  // The exact list also shows that "early" was lost for good, not held back until collection came
  // on.
  EXPECT_EQ(Analytics::events(), (std::vector<std::string>{"GP_Fail_5", "GP_Success_5"}));
}

TEST(Analytics, DependencyCheckCompletesAtTheEndOfTheNextFrame) {
  Engine engine;
  int calls = 0;
  Analytics::checkDependencies([&](bool available) {
    EXPECT_TRUE(available);
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  engine.runFrame();
  EXPECT_EQ(calls, 1);
  // A second frame proves that the callback runs once and is not kept for later frames.
  engine.runFrame();
  EXPECT_EQ(calls, 1);
}

// A fresh folder per test, removed afterwards.
class AnalyticsLogTest : public ::testing::Test {
 protected:
  AnalyticsLogTest() {
    folder = std::filesystem::temp_directory_path() /
             ("scopehunt-analytics-" + std::to_string(::getpid()) + "-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The process id and test name keep parallel runs apart; clearing first removes leftovers of
    // an earlier run that had the same id.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~AnalyticsLogTest() override { std::filesystem::remove_all(folder); }

  // A file that cannot be opened gives an empty list, the same as an empty file.
  static std::vector<std::string> lines(const std::filesystem::path& path) {
    std::vector<std::string> result;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

  std::filesystem::path folder;
};

TEST_F(AnalyticsLogTest, EachEventIsOneJsonLineWithTimeSessionAndName) {
  Engine engine;
  const auto path = folder / "analytics.jsonl";
  Analytics::setLogFile(path.string());
  Analytics::setSessionId("s1");
  Analytics::logEvent("dropped");  // collection is still off
  Analytics::setCollectionEnabled(true);
  Analytics::logEvent("Level_Started_1");
  // Both the quotes and the newline need escaping. A raw newline would split this event over two
  // lines and break the count of 2 below.
  Analytics::logEvent("odd \"name\"\n");
  Analytics::flushLog();
  const auto written = lines(path);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_THAT(written[0], ::testing::MatchesRegex(
                              R"(\{"time":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z","session":"s1",)"
                              R"("event":"Level_Started_1"\})"));
  EXPECT_THAT(written[1], ::testing::EndsWith(R"("event":"odd \"name\"\n"})"));
  // The mask keeps only the permission bits, which must be exactly read and write for the owner.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(AnalyticsLogTest, NoFileAppearsWhileNothingIsLogged) {
  {
    // The inner block destroys the engine before the check, so a file created during shutdown
    // would be noticed too.
    Engine engine;
    Analytics::setLogFile((folder / "analytics.jsonl").string());
    Analytics::logEvent("dropped");
    engine.runFrames(2);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
}

TEST_F(AnalyticsLogTest, TheLogRotatesPastItsLimitKeepingOneOldFile) {
  Engine engine;
  const auto path = folder / "analytics.jsonl";
  // Serves as a measure of line length, with 1 added per line for the newline. It fits the real
  // lines only while the session stays "s" and the event numbers have one digit.
  const std::string line = Analytics::jsonLine("2026-01-01T00:00:00.000Z", "s", "GP_Fail_1");
  // Room for three lines per file.
  Analytics::setLogFile(path.string(), 3 * (line.size() + 1));
  Analytics::setSessionId("s");
  Analytics::setCollectionEnabled(true);
  // With three lines per file, events 1 to 3 fill the first, 4 to 6 the second and 7 to 8 the
  // third. Two files are kept, so 1 to 3 are gone, 4 to 6 are in the old file and 7 and 8 in the
  // current one.
  for (int i = 1; i <= 8; ++i) Analytics::logEvent("GP_Fail_" + std::to_string(i));
  Analytics::flushLog();
  const auto current = lines(path);
  const auto old = lines(folder / "analytics.jsonl.1");
  ASSERT_EQ(current.size(), 2u);
  ASSERT_EQ(old.size(), 3u);
  EXPECT_THAT(old[0], ::testing::HasSubstr("GP_Fail_4"));
  EXPECT_THAT(current[1], ::testing::HasSubstr("GP_Fail_8"));
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl.2"));
  EXPECT_LE(std::filesystem::file_size(path), 3 * (line.size() + 1));
}

TEST_F(AnalyticsLogTest, ALinkInPlaceOfTheLogIsNotFollowed) {
  const auto target = folder / "elsewhere";
  { std::ofstream(target) << "keep\n"; }
  std::filesystem::create_symlink(target, folder / "analytics.jsonl");
  Engine engine;
  Analytics::setLogFile((folder / "analytics.jsonl").string());
  Analytics::setCollectionEnabled(true);
  Analytics::logEvent("Play");
  Analytics::flushLog();
  // The linked file keeps its single line, while the event still reaches the list in memory.
  EXPECT_EQ(lines(target), std::vector<std::string>{"keep"});
  EXPECT_EQ(Analytics::events(), std::vector<std::string>{"Play"});
}

}  // namespace
}  // namespace engine
