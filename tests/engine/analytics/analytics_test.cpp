#include <filesystem>
#include <fstream>

#include <unistd.h>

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
  engine.runFrame();
  EXPECT_EQ(calls, 1);
}

TEST(Analytics, EventLogFileGetsOneNamePerLine) {
  Engine engine;
  const auto path = std::filesystem::temp_directory_path() /
                    ("scopehunt-analytics-test-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  ASSERT_TRUE(Analytics::setLogFile(path.string()));
  Analytics::setCollectionEnabled(true);
  Analytics::logEvent("Level_Started_1");
  std::ifstream in(path);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "Level_Started_1");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
