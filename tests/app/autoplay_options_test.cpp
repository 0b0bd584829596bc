/*
 * Checks the command-line parsing of the autoplay flags, without starting the game.
 * parseCommandLine is tested for the options it fills in and for its refusals, and parseLevelRange
 * directly for the ranges it accepts and the reason it gives for the others. Most tests walk a
 * table of cases and print the failing input with the message.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/options.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(AutoplayOptionsTest, ReadsTheAutoplayFlags) {
  CommandLine command = parseCommandLine({"--headless", "--autoplay", "--levels", "3-17", "--seed",
                                          "1", "--screenshots", "/tmp/shots"});
  ASSERT_TRUE(command.run) << command.err;
  EXPECT_TRUE(command.options.autoplay);
  EXPECT_EQ(command.options.levels, (LevelRange{3, 17}));
  EXPECT_EQ(command.options.screenshots, std::filesystem::path("/tmp/shots"));

  CommandLine plain = parseCommandLine({"--autoplay"});
  ASSERT_TRUE(plain.run) << plain.err;
  EXPECT_TRUE(plain.options.autoplay);
  // An absent flag leaves its option empty instead of filling in a default range, so the two can
  // be told apart.
  EXPECT_FALSE(plain.options.levels);
  EXPECT_FALSE(plain.options.screenshots);
  EXPECT_FALSE(parseCommandLine({}).options.autoplay);
}

TEST(AutoplayOptionsTest, LevelRangesWithinTheLevels) {
  struct Case {
    const char* text;
    LevelRange range;
  };
  // A single number stands for a range of one level, and leading zeros are read as decimal: 05-010
  // is 5 to 10, not 5 to 8.
  const Case cases[] = {{"0-39", {0, 39}}, {"7-7", {7, 7}},     {"12", {12, 12}},
                        {"0-0", {0, 0}},   {"39-39", {39, 39}}, {"05-010", {5, 10}}};
  for (const Case& c : cases) {
    std::string error;
    // The second argument is the number of levels, so with 40 the highest index accepted is 39.
    auto range = parseLevelRange(c.text, 40, error);
    ASSERT_TRUE(range) << c.text << ": " << error;
    EXPECT_EQ(*range, c.range) << c.text;
    EXPECT_TRUE(error.empty()) << c.text;
  }
}

TEST(AutoplayOptionsTest, BadLevelRangesAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The form is judged before the order and the limits: 99999999999-1 is too large for a 32-bit
  // number and is refused as malformed, not as reversed. 5-3 is well formed and within the limits,
  // so only its order is wrong.
  const Case cases[] = {
      {"5-3", "comes after"},           {"0-40", "0 to 39"},      {"40", "0 to 39"},
      {"-1-3", "must be A-B"},          {"1--3", "must be A-B"},  {"", "must be A-B"},
      {"a-b", "must be A-B"},           {"1-", "must be A-B"},    {"-", "must be A-B"},
      {"1-2-3", "must be A-B"},         {" 1-2", "must be A-B"},  {"+1-2", "must be A-B"},
      {"99999999999-1", "must be A-B"}, {"1.5-2", "must be A-B"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseLevelRange(c.text, 40, error)) << '"' << c.text << '"';
    EXPECT_THAT(error, HasSubstr(c.reason)) << '"' << c.text << '"';
  }
}

TEST(AutoplayOptionsTest, BadAutoplayCommandLinesExitTwoWithOneLine) {
  // A correct range is refused too when --autoplay is missing, as in the fifth case.
  const std::vector<std::vector<std::string>> cases = {
      {"--autoplay", "--levels", "5-3"},
      {"--autoplay", "--levels", "0-40"},
      {"--autoplay", "--levels", "x"},
      {"--autoplay", "--levels"},
      {"--levels", "0-3"},
      {"--autoplay", "--levels", ""},
      {"--autoplay", "--screenshots"},
      {"--autoplay=maybe"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& arg : args) shown += arg + " ";
    CommandLine command = parseCommandLine(args);
    EXPECT_FALSE(command.run) << shown;
    EXPECT_EQ(command.exitCode, 2) << shown;
    EXPECT_THAT(command.err, StartsWith("scopehunt: ")) << shown;
    // The first line break must be the last character, which means exactly one line. An empty
    // message would pass this comparison, as both sides become the largest size value, but it
    // fails the prefix check above.
    EXPECT_EQ(command.err.find('\n'), command.err.size() - 1) << shown << command.err;
  }
}

TEST(AutoplayOptionsTest, HelpListsTheAutoplayFlags) {
  CommandLine help = parseCommandLine({"--help"});
  for (const char* flag : {"--autoplay", "--levels", "--screenshots"}) {
    EXPECT_THAT(help.out, HasSubstr(flag));
  }
}

}  // namespace
}  // namespace app
