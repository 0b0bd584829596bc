#include "services/link_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "core/log.h"
#include "core/statics.h"
#include "services/device_settings.h"

namespace engine {

namespace {

// Counted in bytes of the input; the output can be longer, as each escaped byte becomes four
// characters.
constexpr std::size_t kLoggedLength = 200;

std::vector<std::string>& recordedLinks() {
  static std::vector<std::string> links;
  return links;
}

const StaticReset reset{[] { recordedLinks().clear(); }};

// The address as it may appear inside one log line: control bytes escaped, long ones cut.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, kLoggedLength)) {
    const auto byte = static_cast<unsigned char>(c);
    // Quotes and backslashes are escaped as well because the callers put the text inside quotes; a
    // newline becomes \x0a and cannot start a second log line.
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  if (url.size() > kLoggedLength) out += "...";
  return out;
}

std::string lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

#ifdef __EMSCRIPTEN__
// The page itself is the browser: a new tab that cannot reach back into the game's page. The
// address was checked to be plain http(s) before it gets here.
bool launch(const std::string&, const std::string& url) {
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); },
                     url.c_str());
  return true;
}
#else
bool launch(const std::string& browser, const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser reads nothing from the game's input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string program = browser;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::error("could not start \"{}\" to open a link: {}", printable(browser),
               std::strerror(error));
    return false;
  }
  // Reap the opener when it exits so it does not linger as a zombie.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
#endif

}  // namespace

std::optional<std::string> LinkOpener::refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return "the address contains a space or control character";
  }
  const std::size_t separator = url.find("://");
  const std::string scheme = lowercase(url.substr(0, separator));
  // Without "://" the substr above yields the whole text, so a bare "http" would pass the scheme
  // comparison; the npos test refuses it.
  if (separator == std::string_view::npos || (scheme != "http" && scheme != "https")) {
    return "only http and https addresses are opened";
  }
  const std::string_view rest = url.substr(separator + 3);
  const std::size_t hostEnd = rest.find_first_of("/?#");
  if (rest.substr(0, hostEnd).empty()) return "the address has no host";
  return std::nullopt;
}

bool LinkOpener::open(std::string_view url) {
  if (auto reason = refusal(url)) {
    Log::warning("refused to open link \"{}\": {}", printable(url), *reason);
    return false;
  }
  const DeviceSettings& settings = DeviceSettings::current();
  if (settings.links == LinkMode::Record) {
    recordedLinks().emplace_back(url);
    return true;
  }
  return launch(settings.browser, std::string(url));
}

const std::vector<std::string>& LinkOpener::recorded() {
  return recordedLinks();
}

void LinkOpener::clearRecorded() {
  recordedLinks().clear();
}

}  // namespace engine
