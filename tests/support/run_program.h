#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

// What a finished program left: its exit status (128 + the signal when a signal ended it)
// and what it printed.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args` and the test's environment plus `env` ("NAME=value"; an entry
// replaces the variable of the same name), collects its output in files of `scratch` and
// waits for it. The leak check at exit stays off: on a loaded machine its stop-the-world
// step can fail and print lines of its own, and leaks are the soak run's business.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             std::vector<std::string> env, const std::filesystem::path& scratch) {
  env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<std::string> envStrings = env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string var(*entry);
    const std::string name = var.substr(0, var.find('='));
    bool replaced = false;
    for (const std::string& extra : env) replaced |= extra.substr(0, extra.find('=')) == name;
    if (!replaced) envStrings.push_back(var);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& var : envStrings) envp.push_back(var.data());
  envp.push_back(nullptr);

  const std::filesystem::path outPath = scratch / "program.out";
  const std::filesystem::path errPath = scratch / "program.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  ProgramRun run;
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

}  // namespace testing_support
