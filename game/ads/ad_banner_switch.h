#pragma once

#include <string>

#include "core/component.h"

namespace game {

// Class representing a cross-promotion banner: tapping it opens the promoted page in the
// system browser, but only while the device is online.
class ad_banner_switch : public engine::Behaviour {
  ENGINE_COMPONENT(ad_banner_switch)

  // Result of the last connectivity test.
  bool isInternetAvailable = false;

  // Opens `url` when online; the address is scene data given by the button.
  void read_strings(const std::string& url);
};

}  // namespace game
