/*
 * Finds the memory size by trying the configured override, then the memory information file, then
 * the page count, stopping at the first that gives an answer. Both computed paths cap the result
 * at the largest int.
 */
#include "services/system_info.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "core/log.h"
#include "services/device_settings.h"

namespace engine {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::optional<int> SystemInfo::parseMemInfo(std::string_view text) {
  // A line like "MemTotal:       16318412 kB".
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long long kilobytes = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    // from_chars does not skip blanks, which is why they were removed first. A missing,
    // overflowing or non-positive number ends the search with nullopt.
    if (error != std::errc() || kilobytes <= 0) return std::nullopt;
    std::string_view unit(rest, std::size_t(line.data() + line.size() - rest));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    // The division below holds only for kilobytes, so any other unit is refused instead of
    // misread.
    if (unit != "kB") return std::nullopt;
    // 16318412 kB gives 15935, the fraction being dropped.
    const long long megabytes = kilobytes / 1024;
    if (megabytes > 0x7FFFFFFF) return 0x7FFFFFFF;
    return int(megabytes);
  }
  return std::nullopt;
}

int SystemInfo::systemMemorySize() {
  const DeviceSettings& settings = DeviceSettings::current();
  if (settings.memoryMb > 0) return settings.memoryMb;
  // A file that opens but has no usable MemTotal line also falls through to the page count.
  if (auto text = readFile(settings.memInfoPath)) {
    if (auto megabytes = parseMemInfo(*text)) return *megabytes;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) {
    // Widened before multiplying, as the byte count can exceed a 32-bit long: 1048576 pages of
    // 4096 bytes make 4096 MB.
    return int(std::min<long long>((long long)pages * pageSize / (1024 * 1024), 0x7FFFFFFF));
  }
  Log::warning("system memory size unknown: {} unreadable and no page count", settings.memInfoPath);
  return 0;
}

}  // namespace engine
