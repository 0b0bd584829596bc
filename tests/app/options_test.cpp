/*
 * Checks how parseCommandLine turns a list of arguments, given without a program name, into a
 * CommandLine. The result either asks for a run with filled options, or holds an exit code and the
 * text to print: help and version go to out with code 0, refusals go to err with code 2. The tests
 * call the parser directly and read only the returned value, so they need no set-up and no order.
 */
#include "app/options.h"

#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(OptionsTest, ReadsEveryFlag) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, and 0 is a frame count in its own
  // right, so neither edge may be refused.
  CommandLine command = parseCommandLine(
      {"--headless", "--data-dir", "/tmp/x", "--seed", "18446744073709551615", "--frames", "0"});
  ASSERT_TRUE(command.run) << command.err;
  EXPECT_TRUE(command.options.headless);
  EXPECT_EQ(command.options.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_EQ(command.options.seed, 18446744073709551615ull);
  EXPECT_EQ(command.options.frames, 0);
  EXPECT_TRUE(command.out.empty());
  EXPECT_TRUE(command.err.empty());
}

TEST(OptionsTest, NoFlagsRunsInAWindowWithDefaults) {
  CommandLine command = parseCommandLine({});
  ASSERT_TRUE(command.run);
  EXPECT_FALSE(command.options.headless);
  // These ask whether a value is present, not what it is, so a given --frames 0 stays distinct
  // from no --frames.
  EXPECT_FALSE(command.options.dataDir);
  EXPECT_FALSE(command.options.seed);
  EXPECT_FALSE(command.options.frames);
}

TEST(OptionsTest, TheEnvironmentIsTheForestUnlessSnowIsAskedFor) {
  const struct {
    std::vector<std::string> args;
    bool snow;
  } cases[] = {{{}, false},
               {{"--env", "forest"}, false},
               {{"--env", "snow"}, true},
               {{"--env=snow", "--headless"}, true}};
  for (const auto& c : cases) {
    CommandLine command = parseCommandLine(c.args);
    ASSERT_TRUE(command.run) << command.err;
    EXPECT_EQ(command.options.snow, c.snow) << (c.args.empty() ? "" : c.args.back());
  }
}

TEST(OptionsTest, BadFlagsAndValuesExitTwoWithOneLine) {
  // Besides malformed text, the table holds well-formed values that are out of range: 3000000000
  // is above 2^31 - 1, and 18446744073709551616 is one past the largest seed. The --autoplay and
  // --screenshots rows are refused for being paired with --frames.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "-1"},
      {"--frames", "1.5"},
      {"--frames", "ten"},
      {"--frames"},
      {"--frames", "3000000000"},
      {"--seed", "-3"},
      {"--seed", "abc"},
      {"--data-dir"},
      {"--no-such-flag"},
      {"stray"},
      {"--headless=maybe"},
      {"--seed", "+3"},
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--autoplay", "--frames", "5"},
      {"--screenshots", "/tmp/x", "--frames", "5"},
      {"--env", "desert"},
      {"--env", "Snow"},
      {"--env"},
      {"--size", "1280"},
      {"--size", "1280x"},
      {"--size", "x720"},
      {"--size", "-1280x720"},
      {"--size", "1280x720x3"},
      {"--size", "100x720"},
      {"--size", "9000x720"},
  };
  for (const auto& args : cases) {
    CommandLine command = parseCommandLine(args);
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    EXPECT_FALSE(command.run) << shown;
    EXPECT_EQ(command.exitCode, 2) << shown;
    EXPECT_TRUE(command.out.empty()) << shown;
    EXPECT_THAT(command.err, StartsWith("scopehunt: ")) << shown;
    EXPECT_THAT(command.err, HasSubstr("--help")) << shown;
    // The first newline must also be the last character, which makes the message exactly one line.
    // The StartsWith check above covers an empty err, where npos would equal the wrapped size() -
    // 1.
    EXPECT_EQ(command.err.find('\n'), command.err.size() - 1) << shown << ": " << command.err;
  }
}

TEST(OptionsTest, SizeReadsWidthByHeight) {
  for (const auto& [text, width, height] :
       {std::tuple{"1024x768", 1024, 768}, std::tuple{"2340x1080", 2340, 1080},
        std::tuple{"200x8192", 200, 8192}}) {
    CommandLine command = parseCommandLine({"--size", text});
    ASSERT_TRUE(command.run) << text << ": " << command.err;
    EXPECT_EQ(command.options.size, (ScreenSize{width, height})) << text;
  }
  EXPECT_FALSE(parseCommandLine({}).options.size.has_value());
}

TEST(OptionsTest, HelpAndVersionPrintAndExitZero) {
  CommandLine help = parseCommandLine({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--data-dir", "--seed", "--frames", "--version"}) {
    EXPECT_THAT(help.out, HasSubstr(flag));
  }

  CommandLine version = parseCommandLine({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("scopehunt ") + versionString() + "\n");
  EXPECT_THAT(versionString(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

}  // namespace
}  // namespace app
