#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"

namespace engine::testing {

// Collects the lines the engine log writes while it lives, at `least` and above, and keeps
// them off the test output.
class LogCapture {
 public:
  explicit LogCapture(Log::Level least = Log::Level::Warning) {
    Log::setStderr(false);
    id_ = Log::addSink([this, least](Log::Level level, std::string_view line) {
      if (level >= least) lines.emplace_back(line);
    });
  }
  ~LogCapture() {
    Log::removeSink(id_);
    Log::setStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

}  // namespace engine::testing
