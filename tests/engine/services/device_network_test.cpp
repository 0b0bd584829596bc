/*
 * Checks how the kind of network connection is worked out from the system's IPv4 and IPv6 route
 * tables, and what can take the place of that detection. An override set by a test comes before
 * the mode in the device settings, and only the detect mode reads the route files. The sample rows
 * below are combined into whole tables, both as plain strings for the parser and as files for the
 * full path.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "device_fixture.h"
#include "services/application.h"
#include "services/device_settings.h"
#include "services/network.h"

namespace engine {
namespace {

using NetworkTest = testing::DeviceTest;

// Rows follow this column order: interface first, destination second, flags fourth, mask eighth.
// The default route is the row whose destination and mask are both zero.
constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A route that is up but leads back to the device itself, so it doesn't count as a connection.
constexpr const char* kIpv4Loopback = "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n";
constexpr const char* kIpv4WifiDefault =
    "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
// Same interface as the wifi default route, but with a nonzero destination and mask: it reaches
// the local subnet and nothing beyond.
constexpr const char* kIpv4WifiSubnet =
    "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kIpv4CarrierDefault =
    "rmnet_data0\t00000000\t0A0B0C0D\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Flags 0002 lacks the lowest bit, which marks a route as up. The usable default rows carry 0003.
constexpr const char* kIpv4DefaultDown =
    "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
// Destination and prefix length are zero, just as in a real default route, but the interface is
// `lo`. Matching on the zero destination alone would report a connection on a device that has
// none.
constexpr const char* kIpv6LoopbackReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000001 00200200       lo\n";
constexpr const char* kIpv6EthDefault =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00450003     eth0\n";
// The prefix length is hexadecimal, so 40 means 64 bits: a link-local network, not a default
// route.
constexpr const char* kIpv6LinkLocal =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";

TEST_F(NetworkTest, RouteTablesTellHowTheDeviceIsConnected) {
  struct Case {
    const char* what;
    std::string ipv4;
    std::string ipv6;
    NetworkReachability expected;
  };
  const std::string header = kIpv4Header;
  // In the case with both connections, mobile data comes first in the table and has the lower
  // metric, 0 against 600, yet wifi is expected. Neither row order nor metric decides, then; the
  // kind of interface does.
  const Case cases[] = {
      {"nothing at all", "", "", NetworkReachability::NotReachable},
      {"only loopback and a local subnet", header + kIpv4Loopback + kIpv4WifiSubnet,
       kIpv6LoopbackReject, NetworkReachability::NotReachable},
      {"wifi default route", header + kIpv4WifiSubnet + kIpv4WifiDefault, "",
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"mobile data default route", header + kIpv4CarrierDefault, "",
       NetworkReachability::ReachableViaCarrierDataNetwork},
      {"wifi wins over mobile data", header + kIpv4CarrierDefault + kIpv4WifiDefault, "",
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"default route that is down", header + kIpv4DefaultDown, "",
       NetworkReachability::NotReachable},
      {"IPv6-only default route", header, std::string(kIpv6LoopbackReject) + kIpv6EthDefault,
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"IPv6 link-local only", header, kIpv6LinkLocal, NetworkReachability::NotReachable},
      {"garbage", "not a route table\n\x01\x02", "zz zz", NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Network::fromRouteTables(c.ipv4, c.ipv6), c.expected) << c.what;
  }
}

TEST_F(NetworkTest, ConfiguredModePinsTheAnswer) {
  DeviceSettings settings;
  // With no readable route files, detection would answer offline, so the online result below can
  // come only from the configured mode.
  settings.routePath = "/nonexistent/route";
  settings.ipv6RoutePath = "/nonexistent/ipv6_route";
  settings.network = NetworkMode::Online;
  DeviceSettings::apply(settings);
  EXPECT_TRUE(Network::isOnline());
  settings.network = NetworkMode::Offline;
  DeviceSettings::apply(settings);
  EXPECT_FALSE(Network::isOnline());
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(NetworkTest, TestOverrideWinsOverSettingsUntilCleared) {
  DeviceSettings settings;
  settings.network = NetworkMode::Offline;
  DeviceSettings::apply(settings);
  Network::setOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  // Clearing the override uncovers the offline mode again, which stayed in the settings
  // underneath.
  Network::setOverride(std::nullopt);
  EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
}

TEST_F(NetworkTest, DetectionReadsTheConfiguredRouteFiles) {
  const auto folder = std::filesystem::path(::testing::TempDir());
  const auto ipv4 = folder / "scopehunt_route";
  const auto ipv6 = folder / "scopehunt_ipv6_route";
  // Both files are written and closed before the first query, and the IPv6 one holds just the
  // loopback row, so the carrier answer has to come from the IPv4 file.
  std::ofstream(ipv4) << kIpv4Header << kIpv4CarrierDefault;
  std::ofstream(ipv6) << kIpv6LoopbackReject;
  DeviceSettings settings;
  settings.routePath = ipv4.string();
  settings.ipv6RoutePath = ipv6.string();
  DeviceSettings::apply(settings);
  EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  std::filesystem::remove(ipv4);
  std::filesystem::remove(ipv6);
}

TEST_F(NetworkTest, UnreadableRouteFilesMeanOfflineReportedOnce) {
  DeviceSettings settings;
  settings.routePath = "/nonexistent/route";
  settings.ipv6RoutePath = "/nonexistent/ipv6_route";
  DeviceSettings::apply(settings);
  EXPECT_FALSE(Network::isOnline());
  // Asked twice on purpose: the answer stays offline, while the log line is written once for both
  // files and both queries, so code that polls the connection doesn't flood the log.
  EXPECT_FALSE(Network::isOnline());
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine
