#include "prefs/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "prefs/safe_file.h"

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

std::filesystem::path defaultCacheFolder(const char* app) {
  if (auto base = absoluteFromEnv("XDG_CACHE_HOME"); !base.empty()) return base / app;
  std::filesystem::path home = absoluteFromEnv("HOME");
  if (home.empty()) home = accountHome();
  if (home.empty()) return {};
  return home / ".cache" / app;
}

std::filesystem::path defaultPicturesFolder(const char* app) {
  if (auto base = absoluteFromEnv("XDG_PICTURES_DIR"); !base.empty()) return base / app;
  std::filesystem::path home = absoluteFromEnv("HOME");
  if (home.empty()) home = accountHome();
  if (home.empty()) return {};
  return home / "Pictures" / app;
}

bool prepareDataFolder(const std::filesystem::path& folder, std::string& error) {
  if (!createPrivateFolder(folder, error)) return false;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    error = fmt::format("cannot use the data folder {}: {}", folder.string(), std::strerror(errno));
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    error = fmt::format(
        "the data folder {} belongs to another user; pass --data-dir with a folder "
        "of your own",
        folder.string());
    return false;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = fmt::format(
        "the data folder {} can be written by others (mode {:o}); make it yours "
        "alone (chmod 700) or pass another --data-dir",
        folder.string(), info.st_mode & 07777);
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = fmt::format("cannot write to the data folder {}: {}", folder.string(),
                        std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
