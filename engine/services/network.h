#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the device reaches the internet, if at all.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Class representing the device's network reachability. Detection reads the system's
// route tables (a default route on an interface that is up): it sends nothing and never
// waits, so it may be asked every frame. Settings, the environment or a test can pin the
// answer.
class Network {
 public:
  // The test override if set, else the configured mode, else what the routes say.
  static NetworkReachability reachability();
  // Reachable by either kind of network.
  static bool isOnline() { return reachability() != NetworkReachability::NotReachable; }
  // Pins the answer (nullopt goes back to settings and detection).
  static void setOverride(std::optional<NetworkReachability> reachability);
  // What the text of the IPv4 and IPv6 route tables (/proc/net/route, /proc/net/ipv6_route)
  // says: a default route on a mobile-data interface (rmnet, ccmni, wwan, ppp) is the
  // carrier, on any other interface but loopback the local network.
  static NetworkReachability fromRouteTables(std::string_view ipv4Routes,
                                             std::string_view ipv6Routes);
};

}  // namespace engine
