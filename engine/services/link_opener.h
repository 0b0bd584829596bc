#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Class representing the system browser as the game sees it. Its job is to open web
// addresses safely: only http and https addresses with a host and without spaces or
// control characters are opened, by starting the configured browser program directly
// (no shell) with the address as its one argument. Anything else is refused with one log
// line. In record mode (headless, tests) accepted addresses are only recorded.
class LinkOpener {
 public:
  // Opens (or records) the address; false when it was refused or the browser could not
  // be started.
  static bool open(std::string_view url);
  // Why the address may not be opened, or nullopt when it may.
  static std::optional<std::string> refusal(std::string_view url);
  // Addresses accepted in record mode, oldest first.
  static const std::vector<std::string>& recorded();
  static void clearRecorded();
};

}  // namespace engine
