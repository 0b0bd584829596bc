#include "app/options.h"

#include <algorithm>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace app {

namespace {

// Counts and seeds are whole numbers of 0 or more; unsigned conversion alone would quietly
// wrap "-3" around to a huge seed.
const CLI::Validator digitsOnly(
    [](std::string& text) {
      bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
      return digits ? std::string() : std::string("must be a whole number of 0 or more");
    },
    "", "digits");

// Every flag of the game, in the order --help lists them. New flags go here.
void addOptions(CLI::App& cli, Options& options, bool& version) {
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("--headless", options.headless,
               "Run without a window or sound, on a fixed 1/60 s frame clock, until "
               "interrupted or --frames are done");
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for the save and the log (default: $XDG_DATA_HOME/scopehunt)")
      ->type_name("DIR");
  cli.add_option("--seed", options.seed, "Seed the random generator so a run can be repeated")
      ->type_name("N")
      ->check(digitsOnly);
  cli.add_option("--frames", options.frames, "Run N frames, then exit")
      ->type_name("N")
      ->check(digitsOnly);
}

// CLI11 messages can span lines; the game prints one.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

const char* versionString() {
  return SCOPEHUNT_VERSION;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  bool version = false;
  CLI::App cli("scopehunt: a first-person sniper hunting game", "scopehunt");
  addOptions(cli, result.options, version);

  // CLI11 reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.out = cli.help();
    return result;
  } catch (const CLI::ParseError& error) {
    result.exitCode = kUsageExitCode;
    result.err =
        fmt::format("scopehunt: {} (run with --help for the options)\n", oneLine(error.what()));
    return result;
  }
  if (version) {
    result.out = fmt::format("scopehunt {}\n", versionString());
    return result;
  }
  result.run = true;
  return result;
}

}  // namespace app
