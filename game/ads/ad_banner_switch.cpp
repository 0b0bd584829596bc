#include "ads/ad_banner_switch.h"

#include "services/link_opener.h"
#include "services/network.h"

namespace game {

void ad_banner_switch::read_strings(const std::string& url) {
  // Reachable through the carrier's data network or a local network.
  isInternetAvailable = engine::Network::isOnline();
  if (isInternetAvailable) engine::LinkOpener::open(url);
}

}  // namespace game
