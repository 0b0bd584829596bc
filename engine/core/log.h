#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

// The engine log: one line per entry, to stderr and, once a file is opened, to that file.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  template <class... Args>
  static void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void warning(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  static void write(Level level, std::string_view message);

  // Appends every later line to this file too; false (and a line on stderr) if it can't.
  static bool openFile(const std::string& path);
  static void closeFile();
  // Lines go to stderr unless muted (tests keep their output short).
  static void setStderr(bool enabled);
  // Extra receivers of every line, for tests; returns an id for removeSink.
  using Sink = std::function<void(Level, std::string_view)>;
  static int addSink(Sink sink);
  static void removeSink(int id);
};

}  // namespace engine
