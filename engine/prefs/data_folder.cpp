#include "prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Relative values are not valid base folders; they are ignored.
std::filesystem::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

std::filesystem::path accountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::filesystem::path defaultDataFolder(const char* app) {
  if (auto base = absoluteFromEnv("XDG_DATA_HOME"); !base.empty()) return base / app;
  std::filesystem::path home = absoluteFromEnv("HOME");
  if (home.empty()) home = accountHome();
  if (home.empty()) return {};
  return home / ".local" / "share" / app;
}

}  // namespace engine
