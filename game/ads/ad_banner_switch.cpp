#include "ads/ad_banner_switch.h"

#include "services/link_opener.h"
#include "services/network.h"

namespace game {

void ad_banner_switch::read_strings(const std::string& url) {
  using engine::NetworkReachability;
  const NetworkReachability reach = engine::Network::reachability();
  isInternetAvailable = reach == NetworkReachability::ReachableViaCarrierDataNetwork ||
                        reach == NetworkReachability::ReachableViaLocalAreaNetwork;
  if (isInternetAvailable) engine::LinkOpener::open(url);
}

}  // namespace game
