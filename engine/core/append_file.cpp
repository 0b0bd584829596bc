/*
 * Opens first and checks afterwards through the descriptor, so the file examined is the very one
 * that gets written. A failure after the open sets the problem and falls through to the single
 * close.
 */
#include "core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::FILE* openPrivateAppend(const std::string& path, std::string& problem) {
  // Non-blocking only for the open itself: a FIFO in the file's place must not stall.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
             S_IRUSR | S_IWUSR);
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "not a plain file";
  } else if (info.st_uid != ::geteuid()) {
    problem = "it belongs to another user";
  } else if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 ||
             ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0) {
    problem = std::strerror(errno);
  } else if (std::FILE* file = ::fdopen(fd, "a")) {
    // The stream owns the descriptor from here on, so the close below must not run.
    return file;
  } else {
    problem = std::strerror(errno);
  }
  ::close(fd);
  return nullptr;
}

}  // namespace engine
