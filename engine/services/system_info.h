#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Class representing facts about the device the game runs on.
class SystemInfo {
 public:
  // The device's system memory in megabytes: the configured override, else MemTotal of
  // the memory information file, else the physical page count; 0 (with a log line) when
  // none of these can be read.
  static int systemMemorySize();
  // MemTotal in megabytes (rounded down) from the text of /proc/meminfo, or nullopt.
  static std::optional<int> parseMemInfo(std::string_view text);
};

}  // namespace engine
