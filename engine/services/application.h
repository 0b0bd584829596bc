#pragma once

#include <string_view>

#include "services/network.h"

namespace engine {

// Class representing the running application toward the game: leaving it, sending the
// player to a web page and asking whether the internet is reachable.
class Application {
 public:
  // Ends the game once the current frame is over.
  static void quit();
  // Opens an http or https address in the system browser; false when refused.
  static bool openURL(std::string_view url);
  // How the device reaches the internet now.
  static NetworkReachability internetReachability() { return Network::reachability(); }
};

}  // namespace engine
