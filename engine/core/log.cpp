/*
 * Sends each log entry to stderr, to an optional file and to the registered sinks, in that order.
 * Everything hangs on one process-wide state built on first use, so even code that runs during
 * static initialisation can log.
 */
#include "core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "core/append_file.h"

namespace engine {

namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool toStderr = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& state() {
  static LogState log;
  return log;
}

const char* levelName(Log::Level level) {
  switch (level) {
    case Log::Level::Info:
      return "info";
    case Log::Level::Warning:
      return "warning";
    case Log::Level::Error:
      return "error";
  }
  return "info";
}

}  // namespace

void Log::write(Level level, std::string_view message) {
  LogState& log = state();
  // One entry is one line: fold any line breaks in the message.
  std::string line(message);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (log.toStderr) std::fprintf(stderr, "scopehunt: %s: %s\n", levelName(level), line.c_str());
  if (log.file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(log.file, "%s %s: %s\n", stamp, levelName(level), line.c_str());
    // Flushed per entry, so the lines before a crash are already out of the process.
    std::fflush(log.file);
  }
  // Sinks run in ascending id order and get the folded text without stamp or level name.
  for (const auto& [id, sink] : log.sinks) sink(level, line);
}

bool Log::openFile(const std::string& path) {
  // Closing comes first, so a failed open leaves no log file rather than the previous one.
  closeFile();
  std::string problem;
  std::FILE* file = openPrivateAppend(path, problem);
  if (!file) {
    // Written directly, so it shows even while stderr output is muted.
    std::fprintf(stderr, "scopehunt: warning: can't open the log file %s (%s)\n", path.c_str(),
                 problem.c_str());
    return false;
  }
  state().file = file;
  return true;
}

void Log::closeFile() {
  LogState& log = state();
  if (log.file) std::fclose(log.file);
  log.file = nullptr;
}

void Log::setStderr(bool enabled) {
  state().toStderr = enabled;
}

int Log::addSink(Sink sink) {
  LogState& log = state();
  // Ids are not reused after removal, so an old id can't remove a newer sink.
  const int id = log.nextSink++;
  log.sinks[id] = std::move(sink);
  return id;
}

void Log::removeSink(int id) {
  state().sinks.erase(id);
}

}  // namespace engine
