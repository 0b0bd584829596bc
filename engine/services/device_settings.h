#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How the game learns whether the network is reachable: from the system's routes, or
// pinned on or off (for tests and offline play).
enum class NetworkMode { Detect, Online, Offline };

// What opening a link does: start the system browser, or only record the address
// (headless runs and tests).
enum class LinkMode { Launch, Record };

// The configuration of the device services: where the system facts come from and what
// may be overridden. The app fills it from its configuration and the environment and
// applies it at start-up; the defaults read the real system and never start a browser.
struct DeviceSettings {
  // System memory to report instead of the real size, in megabytes; 0 reads the system.
  int memoryMb = 0;
  NetworkMode network = NetworkMode::Detect;
  LinkMode links = LinkMode::Record;
  // The program that opens links (found on PATH, given the address as its one argument).
  std::string browser = "xdg-open";
  // System files read for memory and routes.
  std::string memInfoPath = "/proc/meminfo";
  std::string routePath = "/proc/net/route";
  std::string ipv6RoutePath = "/proc/net/ipv6_route";

  // The settings the services use now.
  static const DeviceSettings& current();
  static void apply(DeviceSettings settings);
  // `base` with the environment's overrides: SCOPEHUNT_NETWORK (online, offline or
  // detect) and SCOPEHUNT_MEMORY_MB (a positive whole number). A value that does not
  // parse is ignored with a log line.
  static DeviceSettings withEnvironment(DeviceSettings base);
  // "online", "offline" or "detect" (any case) to a mode.
  static std::optional<NetworkMode> parseNetworkMode(std::string_view text);
};

}  // namespace engine
