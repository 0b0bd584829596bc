/*
 * Tests parseCommandLine, which takes the arguments without the program's name and returns its
 * findings as one CommandLine. When run is true the options hold what was asked for; otherwise the
 * game is not to start, and exitCode goes with text in out for help or version, or in err for a
 * mistake. The last test compares the text of --help with the README, so a new option has to be
 * added to both.
 */
#include "app/options.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(OptionsTest, ReadsEveryFlag) {
  // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds, and 0 is accepted as a
  // number of frames.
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
  // Several cases sit past a limit: 3000000000 frames exceed a signed 32-bit number's 2147483647,
  // and 18446744073709551616 is one more than the largest seed. Values are read strictly, so "+3"
  // and "Snow" are refused. --frames is a valid option, but not beside --autoplay or
  // --screenshots. Widths of 100 and 9000 are refused for their size, not their form.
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
    // The first line break must be the last character, so there is exactly one line. An empty err
    // would pass this check, as npos equals size() - 1 there, but it fails StartsWith above.
    EXPECT_EQ(command.err.find('\n'), command.err.size() - 1) << shown << ": " << command.err;
  }
}

TEST(OptionsTest, SizeReadsWidthByHeight) {
  for (const auto& [text, width, height] :
       {std::tuple{"1024x768", 1024, 768}, std::tuple{"2340x1080", 2340, 1080},
        std::tuple{"200x8192", 200, 8192}}) {
    CommandLine command = parseCommandLine({"--size", text});
    ASSERT_TRUE(command.run) << text << ": " << command.err;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(command.options.size, (ScreenSize{width, height})) << text;
  }
  EXPECT_FALSE(parseCommandLine({}).options.size.has_value());
}

TEST(OptionsTest, HelpAndVersionPrintAndExitZero) {
  CommandLine help = parseCommandLine({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--data-dir", "--seed", "--frames", "--version",
                           "--env forest|snow", "--size WxH", "--report"}) {
    EXPECT_THAT(help.out, HasSubstr(flag));
  }
  // Plain words: none of the command-line library's own notation.
  for (const char* notation : {"Excludes", "Needs", ":{", "REQUIRED"}) {
    EXPECT_THAT(help.out, Not(HasSubstr(notation))) << help.out;
  }
  EXPECT_THAT(help.out, HasSubstr("not with --autoplay, --screenshots or --report"));

  CommandLine version = parseCommandLine({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("scopehunt ") + versionString() + "\n");
  EXPECT_THAT(versionString(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

// The README tells a player every key and every option: its controls section names the keys
// the game reads, and its command-line block lists every option --help lists.
TEST(OptionsTest, TheReadmeListsTheControlsAndEveryOption) {
  std::ifstream file(std::filesystem::path(SCOPEHUNT_SOURCE_DATA).parent_path() / "README.md");
  const std::string readme((std::istreambuf_iterator<char>(file)), {});
  ASSERT_FALSE(readme.empty());
  const std::size_t controls = readme.find("## Controls");
  ASSERT_NE(controls, std::string::npos);
  // The section ends at the next heading of the same level. With none, npos makes the length too
  // large and substr stops at the end of the text.
  const std::string section =
      readme.substr(controls, readme.find("\n## ", controls + 1) - controls);
  for (const char* control :
       {"Space", "| R |", "| Z |", "| T |", "Esc", "wheel", "drag", "tap", "F11", "F12"}) {
    EXPECT_THAT(section, HasSubstr(control));
  }
  const std::size_t block = readme.find("## Command line");
  ASSERT_NE(block, std::string::npos);
  // The first fence after the heading opens the block; adding 3 steps past it so that the second
  // search finds the closing one.
  const std::string commandLine =
      readme.substr(block, readme.find("```", readme.find("```", block) + 3) - block);
  // Each option line of --help starts with its flag ("  --seed N", "  -h,--help").
  std::istringstream help(parseCommandLine({"--help"}).out);
  for (std::string line; std::getline(help, line);) {
    const std::size_t at = line.find("--");
    if (line.rfind("  -", 0) != 0 || at == std::string::npos) continue;
    // For "  --seed N", at is 2 and the flag stops at the next space, giving "--seed".
    const std::string flag =
        line.substr(at, line.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at) - at);
    if (flag == "--help") continue;
    // The two spaces ask for the flag as an indented line lists it; a mention after a single space
    // does not count.
    EXPECT_THAT(commandLine, HasSubstr("  " + flag)) << flag << " is not in the README";
  }
}

}  // namespace
}  // namespace app
