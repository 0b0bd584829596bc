/*
 * Prints the command line parser's messages, then exits with its code or the game's status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  // Skips argv[0], the program's name.
  app::CommandLine command = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::fputs(command.out.c_str(), stdout);
  std::fputs(command.err.c_str(), stderr);
  if (!command.run) return command.exitCode;
  return app::runGame(command.options);
}
