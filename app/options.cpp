/*
 * Turns the program's arguments into either options to run with or text to print plus an exit
 * status. Reading goes in two stages: CLI11 first matches the flags, checks simple values and
 * refuses pairs that cannot go together, writing straight into the result's options. The level
 * span and the picture size are held back as plain text and read afterwards by two parsers that
 * give their own one-line errors. A failure at either stage ends as returned data, so printing and
 * exiting stay with the caller.
 */
#include "app/options.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "state/LevelIndex.h"

namespace app {

namespace {

// Counts and seeds are whole numbers of 0 or more; unsigned conversion alone would quietly
// wrap "-3" around to a huge seed.
const CLI::Validator digitsOnly(
    [](std::string& text) {
      // CLI11 takes an empty string from a validator as acceptance and any other text as the error
      // message. An empty value is refused too.
      bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
      return digits ? std::string() : std::string("must be a whole number of 0 or more");
    },
    "", "digits");

// A seed is a 64-bit number; CLI11 would quietly clamp a longer one to the largest seed.
const CLI::Validator seedRange(
    [](std::string& text) {
      // Relies on the digits check being registered first on the flag: from here on the text is
      // digits only.
      const std::string_view digits = text;
      constexpr std::string_view kLargest = "18446744073709551615";
      // Compared as text because a number too large for 64 bits could not be held to compare.
      // Between digit strings of equal length, text order is number order: 18446744073709551616
      // also has 20 digits but sorts after the limit, so it is refused.
      const bool fits = digits.size() < kLargest.size() ||
                        (digits.size() == kLargest.size() && digits <= kLargest);
      return fits ? std::string() : fmt::format("must be at most {}", kLargest);
    },
    "", "seed range");

// The help in plain words: after a flag only the name of its value ("N", "DIR",
// "forest|snow"), without the library's notes of checks, needs and exclusions; what a flag
// cannot go with is said in its description.
class PlainHelp final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    // A type size of 0 marks an option that takes no value, so nothing follows its name.
    if (option->get_type_size() == 0) return {};
    const std::string type = option->get_type_name();
    // CLI11 appends the descriptions of checks after a colon, and the cut drops them. Without a
    // colon, find gives npos and substr keeps the whole name.
    return " " + type.substr(0, type.find(':'));
  }
};

// Every flag of the game, in the order --help lists them. New flags go here.
void addOptions(CLI::App& cli, Options& options, bool& version, std::optional<std::string>& levels,
                std::optional<std::string>& size) {
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("--headless", options.headless,
               "Run without a window or sound, on a fixed 1/60 s frame clock, until "
               "interrupted or --frames are done");
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for the save and the log (default: $XDG_DATA_HOME/scopehunt)")
      ->type_name("DIR");
  cli.add_option("--seed", options.seed, "Seed the random generator so a run can be repeated")
      ->type_name("N")
      ->check(digitsOnly)
      ->check(seedRange);
  // The pointer is kept because later flags name this one in their exclusions, so it has to be
  // registered before them.
  CLI::Option* frames = cli.add_option("--frames", options.frames,
                                       "Run N frames, then exit (not with --autoplay, "
                                       "--screenshots or --report)")
                            ->type_name("N")
                            ->check(digitsOnly);
  // CLI11 records an exclusion on both options, so stating it on one side refuses the pair in
  // whichever order it is typed.
  CLI::Option* autoplay =
      cli.add_flag("--autoplay", options.autoplay,
                   "Let the built-in player play through the on-screen controls (from a first "
                   "start through the menus, unless --levels is given), print one line per "
                   "level and a summary; exit 0 when every level was won (not with --frames or "
                   "--report)")
          ->excludes(frames);
  cli.add_option("--levels", levels,
                 fmt::format("With --autoplay: the levels the built-in player loads directly, "
                             "past the menus, A-B within 0-{} (one number plays one level)",
                             game::LevelIndex::kLevelCount - 1))
      ->type_name("A-B")
      ->needs(autoplay);
  // The built-in player and the picture run end when their levels are done, so a frame
  // count would be ignored: the pair is refused rather than silently dropped.
  cli.add_option("--screenshots", options.screenshots,
                 "Folder for numbered pictures of the key moments of the run, after any it "
                 "already holds (not with --frames)")
      ->type_name("DIR")
      ->excludes(frames);
  cli.add_flag("--fullscreen", options.fullscreen,
               "Open the window full screen (F11 switches while playing)");
  cli.add_flag("--fps", options.showFrameTime, "Show the frame time and rate while playing");
  cli.add_flag("--report", options.report,
               "Print the analytics report of the data folder (sessions, levels, where players "
               "leave, rifles) and exit (not with --autoplay or --frames)")
      ->excludes(autoplay)
      ->excludes(frames);
  // The callback writes through a reference to the options, so they must outlive the parse.
  // Without the flag it does not run and snow keeps its default of false.
  cli.add_option_function<std::string>(
         "--env", [&options](const std::string& env) { options.snow = env == "snow"; },
         "Environment of the hunting grounds: forest (default) or snow")
      ->type_name("forest|snow")
      ->check(CLI::IsMember({"forest", "snow"}));
  cli.add_option("--size", size,
                 fmt::format("Window size, or the size of the pictures of a headless run "
                             "(default {}x{})",
                             ScreenSize{}.width, ScreenSize{}.height))
      ->type_name("WxH");
}

bool allDigits(const std::string& text) {
  // Nine digits at most keeps std::stoi from throwing: 999999999 fits a 32-bit int, while some
  // ten-digit numbers do not.
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// CLI11 messages can span lines; the game prints one.
std::string oneLine(std::string text) {
  // Line breaks become spaces first, so that the loop below also strips those at the end of the
  // message.
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::optional<LevelRange> parseLevelRange(const std::string& text, int levelCount,
                                          std::string& error) {
  const std::size_t dash = text.find('-');
  // Without a dash, substr up to npos takes the whole text, so "7" becomes the span 7 to 7. "3-"
  // and "-3" each leave one side empty and "1-2-3" leaves "2-3" as the last; the digits check
  // refuses all three.
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  if (!allDigits(first) || !allDigits(last)) {
    error = fmt::format("--levels \"{}\" must be A-B, two level numbers such as 0-{}", text,
                        levelCount - 1);
    return std::nullopt;
  }
  const LevelRange range{std::stoi(first), std::stoi(last)};
  // Only the upper bound needs a test, since text made of digits cannot be negative.
  if (range.first >= levelCount || range.last >= levelCount) {
    error = fmt::format("--levels \"{}\": levels run from 0 to {}", text, levelCount - 1);
    return std::nullopt;
  }
  if (range.first > range.last) {
    error = fmt::format("--levels \"{}\": the first level comes after the last", text);
    return std::nullopt;
  }
  return range;
}

std::optional<ScreenSize> parseScreenSize(const std::string& text, std::string& error) {
  const std::size_t cross = text.find('x');
  const std::string width = text.substr(0, cross);
  // Unlike a level span, a lone number is not enough: "1280" leaves the height empty and is
  // refused. Only a small x separates the sides.
  const std::string height = cross == std::string::npos ? "" : text.substr(cross + 1);
  if (!allDigits(width) || !allDigits(height)) {
    error = fmt::format("--size \"{}\" must be WxH, two pixel counts such as 1280x720", text);
    return std::nullopt;
  }
  const ScreenSize size{std::stoi(width), std::stoi(height)};
  // Both limits are themselves accepted: 200x200 passes, 199x720 does not.
  if (size.width < ScreenSize::kSmallest || size.height < ScreenSize::kSmallest ||
      size.width > ScreenSize::kLargest || size.height > ScreenSize::kLargest) {
    error = fmt::format("--size \"{}\": each side must be {} to {} pixels", text,
                        ScreenSize::kSmallest, ScreenSize::kLargest);
    return std::nullopt;
  }
  return size;
}

const char* versionString() {
  return SCOPEHUNT_VERSION;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  // The run flag starts out false, so each early return below tells the caller to print and exit
  // instead of playing.
  CommandLine result;
  bool version = false;
  std::optional<std::string> levels;
  CLI::App cli("scopehunt: a first-person sniper hunting game", "scopehunt");
  cli.formatter(std::make_shared<PlainHelp>());
  std::optional<std::string> size;
  // The flags are bound by reference to these locals and to the result's options, which are filled
  // in during the parse.
  addOptions(cli, result.options, version, levels, size);

  // CLI11 reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // The help request is itself a kind of ParseError, so its handler has to come first; otherwise
    // --help would end as a usage error with status 2.
    result.out = cli.help();
    return result;
  } catch (const CLI::ParseError& error) {
    result.exitCode = kUsageExitCode;
    result.err =
        fmt::format("scopehunt: {} (run with --help for the options)\n", oneLine(error.what()));
    return result;
  }
  // Tested before the held-back texts are read, so "--version --size 10x10" prints the version
  // with status 0 and the bad size goes unreported.
  if (version) {
    result.out = fmt::format("scopehunt {}\n", versionString());
    return result;
  }
  if (levels) {
    std::string error;
    // The parser fills the error only when it returns nothing, so the empty optional is the sign
    // of failure.
    result.options.levels = parseLevelRange(*levels, game::LevelIndex::kLevelCount, error);
    if (!result.options.levels) {
      result.exitCode = kUsageExitCode;
      result.err = fmt::format("scopehunt: {} (run with --help for the options)\n", error);
      return result;
    }
  }
  if (size) {
    std::string error;
    result.options.size = parseScreenSize(*size, error);
    if (!result.options.size) {
      result.exitCode = kUsageExitCode;
      result.err = fmt::format("scopehunt: {} (run with --help for the options)\n", error);
      return result;
    }
  }
  // Reached only when both stages passed; the exit status is still 0 and both texts are empty.
  result.run = true;
  return result;
}

}  // namespace app
