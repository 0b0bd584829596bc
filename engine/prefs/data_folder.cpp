/*
 * Picks the per-user folders for data, cache and pictures, and decides whether a data or cache
 * folder may be used. The default functions only build paths from the environment or the account
 * record and report failure as an empty path. The prepare and check functions look at the disk,
 * and return false with a message in error when a folder is refused. Data and cache folders share
 * one ownership rule but differ on links and on missing folders.
 */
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
  // An unset or empty variable also gives an empty path, which tells the caller to try its next
  // source.
  if (!value || value[0] != '/') return {};
  return value;
}

std::filesystem::path accountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no limit, so a fixed size takes over.
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an account record is not an error to getpwuid_r: it returns 0 and leaves found
  // null, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return {};
  }
  // pw_dir points into buffer, so the path must copy the text before this function returns.
  return found->pw_dir;
}

// Why a folder is not ours alone, empty when it is: whoever else can write there could
// replace what the game keeps or plant links for it to follow.
std::string notOursAlone(const struct stat& info) {
  if (info.st_uid != ::geteuid()) return "belongs to another user";
  // Only write bits matter: 0755 passes, while 0775 leaves 020 after the mask and is refused.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return fmt::format("can be written by others (mode {:o})", info.st_mode & 07777);
  }
  return {};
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
  if (!createPrivateFolder(folder, error) || !checkDataFolder(folder, error)) return false;
  // The ownership check does not look at the owner's own bits, so a folder of mode 0500 gets this
  // far. Adding files to it needs both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = fmt::format("cannot write to the data folder {}: {}", folder.string(),
                        std::strerror(errno));
    return false;
  }
  return true;
}

bool checkDataFolder(const std::filesystem::path& folder, std::string& error) {
  struct stat info {};
  // stat follows links, so a link to a suitable folder is accepted here, unlike in
  // checkCacheFolder.
  if (::stat(folder.c_str(), &info) != 0) {
    error = fmt::format("cannot use the data folder {}: {}", folder.string(), std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = fmt::format("the data folder {} is not a folder", folder.string());
    return false;
  }
  if (const std::string why = notOursAlone(info); !why.empty()) {
    // Chooses the advice: chmod helps only with a folder the user already owns.
    const bool foreign = info.st_uid != ::geteuid();
    error = fmt::format("the data folder {} {}; {}", folder.string(), why,
                        foreign ? "pass --data-dir with a folder of your own"
                                : "make it yours alone (chmod 700) or pass another --data-dir");
    return false;
  }
  return true;
}

bool checkCacheFolder(const std::filesystem::path& folder, std::string& error) {
  struct stat info {};
  // The folder itself, not what a link there points at.
  if (::lstat(folder.c_str(), &info) != 0) {
    // A missing cache folder is fine, since prepareCacheFolder can create it later.
    if (errno == ENOENT) return true;
    error =
        fmt::format("cannot use the cache folder {}: {}", folder.string(), std::strerror(errno));
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    error = fmt::format("the cache folder {} is a link; it is not followed", folder.string());
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = fmt::format("the cache folder {} is not a folder", folder.string());
    return false;
  }
  if (const std::string why = notOursAlone(info); !why.empty()) {
    error = fmt::format("the cache folder {} {}", folder.string(), why);
    return false;
  }
  return true;
}

// The first check refuses a link or another user's folder before anything is created. It also
// passes when the folder is missing, so the second check judges what is really there afterwards.
bool prepareCacheFolder(const std::filesystem::path& folder, std::string& error) {
  return checkCacheFolder(folder, error) && createPrivateFolder(folder, error) &&
         checkCacheFolder(folder, error);
}

}  // namespace engine
