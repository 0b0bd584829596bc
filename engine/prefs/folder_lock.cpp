/*
 * Claims a folder through flock on a file inside it. The lock belongs to the open descriptor kept
 * in fd_, so closing that gives the claim up, while the file itself stays behind.
 */
#include "prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

FolderLock::~FolderLock() {
  release();
}

bool FolderLock::acquire(const std::filesystem::path& folder, std::string& error) {
  // An old claim goes first, even if the new one then fails: a second open of the same file would
  // conflict with our own lock.
  release();
  const std::filesystem::path path = folder / kFileName;
  // Never through a planted link, and not handed to child processes.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = fmt::format("cannot open the lock file {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may change errno before it is examined.
    const int code = errno;
    ::close(fd);
    error = code == EWOULDBLOCK
                ? fmt::format("another scopehunt is running on the data folder {}", folder.string())
                : fmt::format("cannot lock the data folder {}: {}", folder.string(),
                              std::strerror(code));
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
