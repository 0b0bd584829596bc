/*
 * Tells whether the device has a network and of which kind, without sending anything.
 * reachability() takes the first answer it gets: the override, a pinned mode, then the browser's
 * online state on the web or the route tables elsewhere. The table texts go to fromRouteTables(),
 * which looks line by line for usable default routes. The override and the warn-once flag are
 * shared by the whole process, with no locking here.
 */
#include "services/network.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "core/log.h"
#include "core/statics.h"
#include "services/device_settings.h"

namespace engine {

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::optional<NetworkReachability>& testOverride() {
  static std::optional<NetworkReachability> value;
  return value;
}

bool& unreadableReported() {
  static bool reported = false;
  return reported;
}

const StaticReset reset{[] {
  testOverride().reset();
  unreadableReported() = false;
}};

// The pieces are views into `line`, so they must not outlive its text. Runs of blanks count as one
// separator and give no empty fields.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    if (at > start) result.push_back(line.substr(start, at - start));
  }
  return result;
}

template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a final newline, find() gives npos, which min() cuts to the text's size; `at` then
    // lands past the end and the loop stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    visit(text.substr(at, end - at));
    at = end + 1;
  }
}

std::optional<unsigned> hexFlags(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The whole field must be hexadecimal: "0003" gives 3, while "3x" stops early and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool allZero(std::string_view text) {
  // An empty field would otherwise pass the loop and count as zero.
  if (text.empty()) return false;
  for (char c : text) {
    if (c != '0') return false;
  }
  return true;
}

bool isCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"rmnet", "ccmni", "wwan", "ppp"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Notes a usable default route on `iface` into the two flags.
void noteDefaultRoute(std::string_view iface, unsigned flags, bool& lan, bool& carrier) {
  // The route must be up and must not be a reject entry, which blocks traffic: flags 0x0003 pass,
  // 0x0201 do not. Loopback never leads off the device.
  if (iface == "lo" || (flags & kRouteUp) == 0 || (flags & kRouteReject) != 0) return;
  (isCarrierInterface(iface) ? carrier : lan) = true;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

NetworkReachability Network::fromRouteTables(std::string_view ipv4Routes,
                                             std::string_view ipv6Routes) {
  bool lan = false;
  bool carrier = false;
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...: a default route has
  // destination and mask 0.
  forEachLine(ipv4Routes, [&](std::string_view line) {
    const auto f = fields(line);
    // The IPv4 table's heading line drops out here too, since "Destination" is not all zeros.
    if (f.size() < 8 || !allZero(f[1]) || !allZero(f[7])) return;
    if (auto flags = hexFlags(f[3])) noteDefaultRoute(f[0], *flags, lan, carrier);
  });
  // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface:
  // a default route is ::/0.
  forEachLine(ipv6Routes, [&](std::string_view line) {
    const auto f = fields(line);
    // The prefix length must be zero as well, or a route to the single address ::/128 (length
    // field "80") would pass as a default route.
    if (f.size() < 10 || f[0].size() != 32 || !allZero(f[0]) || !allZero(f[1])) return;
    if (auto flags = hexFlags(f[8])) noteDefaultRoute(f[9], *flags, lan, carrier);
  });
  // The local network wins when both kinds have a default route. Any interface without a carrier
  // prefix counts as local.
  if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

NetworkReachability Network::reachability() {
  // Comes before the settings, so an override beats even a pinned mode.
  if (testOverride()) return *testOverride();
  const DeviceSettings& settings = DeviceSettings::current();
  switch (settings.network) {
    case NetworkMode::Online:
      return NetworkReachability::ReachableViaLocalAreaNetwork;
    case NetworkMode::Offline:
      return NetworkReachability::NotReachable;
    case NetworkMode::Detect:
      break;
  }
#ifdef __EMSCRIPTEN__
  // A page asks the browser, which knows whether it has a network at all.
  const bool online = MAIN_THREAD_EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork
                : NetworkReachability::NotReachable;
#endif
  const auto ipv4 = readFile(settings.routePath);
  const auto ipv6 = readFile(settings.ipv6RoutePath);
  // One readable table is enough to stay quiet. The flag keeps repeated calls from logging the
  // same warning again.
  if (!ipv4 && !ipv6 && !unreadableReported()) {
    unreadableReported() = true;
    Log::warning("network reachability unknown: {} and {} unreadable; reporting offline",
                 settings.routePath, settings.ipv6RoutePath);
  }
  // An unreadable table counts as one without routes, so losing both gives NotReachable.
  return fromRouteTables(ipv4.value_or(""), ipv6.value_or(""));
}

// Passing nullopt hands the decision back to the settings.
void Network::setOverride(std::optional<NetworkReachability> reachability) {
  testOverride() = reachability;
}

}  // namespace engine
