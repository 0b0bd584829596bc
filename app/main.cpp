#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
  app::CommandLine command = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::fputs(command.out.c_str(), stdout);
  std::fputs(command.err.c_str(), stderr);
  if (!command.run) return command.exitCode;
#ifdef __GLIBC__
  // The game's worker threads (navigation meshes) are few and short-lived: two heaps serve
  // them, where a heap per thread keeps the pages each one touched for the whole run.
  mallopt(M_ARENA_MAX, 2);
#endif
  return app::runGame(command.options);
}
