/*
 * Keeps one process-wide settings value, which current() hands out by reference and apply()
 * overwrites in place. withEnvironment() never touches that value: it edits and returns its own
 * copy, so overrides count only once the result is passed to apply().
 */
#include "services/device_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "core/log.h"
#include "core/statics.h"

namespace engine {

namespace {

DeviceSettings& stored() {
  static DeviceSettings settings;
  return settings;
}

const StaticReset reset{[] { stored() = DeviceSettings(); }};

// Each char goes through unsigned char because std::tolower is undefined for negative values,
// which bytes above 0x7F have where char is signed.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const DeviceSettings& DeviceSettings::current() {
  return stored();
}

void DeviceSettings::apply(DeviceSettings settings) {
  stored() = std::move(settings);
}

std::optional<NetworkMode> DeviceSettings::parseNetworkMode(std::string_view text) {
  if (equalsIgnoringCase(text, "online")) return NetworkMode::Online;
  if (equalsIgnoringCase(text, "offline")) return NetworkMode::Offline;
  if (equalsIgnoringCase(text, "detect")) return NetworkMode::Detect;
  return std::nullopt;
}

DeviceSettings DeviceSettings::withEnvironment(DeviceSettings base) {
  if (const char* network = std::getenv("SCOPEHUNT_NETWORK")) {
    if (auto mode = parseNetworkMode(network)) {
      base.network = *mode;
    } else {
      Log::warning("SCOPEHUNT_NETWORK=\"{}\" ignored: use online, offline or detect", network);
    }
  }
  if (const char* memory = std::getenv("SCOPEHUNT_MEMORY_MB")) {
    const std::string_view text(memory);
    int megabytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
    // The number must fill the whole text: "512MB" parses as 512 but stops at the M, so it is
    // refused. Zero is refused too, since memoryMb 0 means no override.
    if (error == std::errc() && end == text.data() + text.size() && megabytes > 0) {
      base.memoryMb = megabytes;
    } else {
      Log::warning("SCOPEHUNT_MEMORY_MB=\"{}\" ignored: use a positive whole number of megabytes",
                   memory);
    }
  }
  return base;
}

}  // namespace engine
