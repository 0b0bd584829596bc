#include "prefs/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "core/statics.h"
#include "prefs/browser_storage.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the hook is ready even when another file's
// static initialisation reaches it early.
FileFaultHook& faultHook() {
  static FileFaultHook hook;
  return hook;
}

const StaticReset resetFaultHook([] { faultHook() = nullptr; });

// True (with errno set) when a test asked for this call to fail.
bool injectedFault(FileCall call) {
  // The hook answers with an errno value, or 0 to let the real call run. ENOSPC for Write, for
  // instance, makes writeAll fail as a full disk would, without calling write.
  const FileFaultHook& hook = faultHook();
  if (!hook) return false;
  const int code = hook(call);
  if (code == 0) return false;
  errno = code;
  return true;
}

// The code is passed by value, so it is captured before the formatting here can disturb errno.
std::string systemError(std::string_view step, const std::filesystem::path& path, int code) {
  return fmt::format("{} {}: {}", step, path.string(), std::strerror(code));
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    if (injectedFault(FileCall::Write)) return false;
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part: if 4096 of 10000 bytes go out, the next round offers the other
    // 5904.
    contents.remove_prefix(std::size_t(written));
  }
  return true;
}

// The descriptor is gone either way; a failed close can mean the data never reached the disk.
bool closeChecked(int fd) {
  const bool injected = injectedFault(FileCall::Close);
  const int saved = errno;
  // The real close runs even for an injected fault, so the descriptor is not leaked; the injected
  // errno is then put back over whatever close left.
  const bool closed = ::close(fd) == 0;
  if (injected) errno = saved;
  return closed && !injected;
}

// Flushes a folder's entries (the rename) to disk. Some file systems cannot sync a folder
// and say EINVAL; the rename has happened there all the same.
bool syncFolder(const std::filesystem::path& folder, std::string& error) {
  int fd = injectedFault(FileCall::OpenFolder)
               ? -1
               : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = systemError("cannot open folder", folder, errno);
    return false;
  }
  bool ok = (!injectedFault(FileCall::FlushFolder) && ::fsync(fd) == 0) || errno == EINVAL;
  if (!ok) error = systemError("cannot flush folder", folder, errno);
  ::close(fd);
  return ok;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Opens a plain file for reading, never through a link and never waiting (on a FIFO); -1 with
// `result` (Missing or Failed) and `error` set when it cannot.
int openPlainFile(const std::filesystem::path& path, ReadResult& result, std::string& error) {
  const int fd = injectedFault(FileCall::Open)
                     ? -1
                     : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // A path through a file (ENOTDIR) holds nothing either.
    if (errno == ENOENT || errno == ENOTDIR) {
      result = ReadResult::Missing;
    } else {
      result = ReadResult::Failed;
      error = errno == ELOOP ? fmt::format("cannot read {}: it is a link, which is not followed",
                                           path.string())
                             : systemError("cannot open", path, errno);
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = fmt::format("cannot read {}: not a plain file", path.string());
    ::close(fd);
    result = ReadResult::Failed;
    return -1;
  }
  return fd;
}

// One read, again when a signal interrupts it; -1 with errno set when it fails.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t got = injectedFault(FileCall::Read) ? -1 : ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

void setFileFaultHookForTests(FileFaultHook hook) {
  faultHook() = std::move(hook);
}

std::string atomicTempPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

// Matches by name alone, so a temporary file that another writer is still filling would go too;
// call it only while no save to this path is under way. A folder that cannot be opened gives an
// empty loop.
void removeStaleTempFiles(const std::filesystem::path& path) {
  std::error_code ec;
  const std::string prefix = atomicTempPrefix(path);
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(path), ec)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string& error, AtomicWriteStop stop) {
  const std::filesystem::path folder = folderOf(path);
  std::string pattern = (folder / (atomicTempPrefix(path) + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp opens a fresh file of mode 0600 that no other writer shares.
  int fd = injectedFault(FileCall::CreateTemp) ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = systemError("cannot create a temporary file in", folder, errno);
    return false;
  }
  const std::filesystem::path temp(name.data());
  auto fail = [&](std::string_view step) {
    error = systemError(step, temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  // The umask can only take bits away from 0600, but be explicit about the mode.
  if (injectedFault(FileCall::SetMode) || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    return fail("cannot set the mode of");
  }
  if (!writeAll(fd, contents)) return fail("cannot write");
  if (injectedFault(FileCall::Flush) || ::fsync(fd) != 0) return fail("cannot flush");
  if (!closeChecked(fd)) {
    error = systemError("cannot close", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (stop == AtomicWriteStop::BeforeRename) {
    error = "stopped before the rename";
    return false;
  }
  if (injectedFault(FileCall::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = systemError("cannot rename over", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (!syncFolder(folder, error)) return false;
  persistBrowserStorage();
  return true;
}

bool writeNewPrivateFile(const std::filesystem::path& path, std::string_view contents, bool& exists,
                         std::string& error) {
  exists = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Lets the caller tell a taken name, where another name may work, from a failure that a new
    // name would not cure.
    exists = errno == EEXIST;
    error = systemError("cannot create", path, errno);
    return false;
  }
  bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
  if (!ok) error = systemError("cannot write", path, errno);
  if (::close(fd) != 0 && ok) {
    error = systemError("cannot close", path, errno);
    ok = false;
  }
  // O_EXCL means this call created the file, so the unlink cannot remove one that was there
  // before.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool createPrivateFolder(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path at;
  for (const auto& part : folder) {
    at /= part;
    // The root always exists (and a browser's file system refuses to make it with EINVAL).
    if (at == at.root_path()) continue;
    if (injectedFault(FileCall::CreateFolder) ||
        (::mkdir(at.c_str(), S_IRWXU) != 0 && errno != EEXIST)) {
      error = systemError("cannot create folder", at, errno);
      return false;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = fmt::format("{} exists but is not a folder", folder.string());
    return false;
  }
  return true;
}

ReadResult readWholeFile(const std::filesystem::path& path, std::string& contents,
                         std::string& error, std::size_t longest) {
  contents.clear();
  ReadResult opened = ReadResult::Read;
  const int fd = openPlainFile(path, opened, error);
  if (fd < 0) return opened;
  char buffer[4096];
  while (true) {
    const ssize_t got = readSome(fd, buffer, sizeof buffer);
    if (got < 0) {
      error = systemError("cannot read", path, errno);
      ::close(fd);
      contents.clear();
      return ReadResult::Failed;
    }
    if (got == 0) break;
    contents.append(buffer, std::size_t(got));
    // Checked as it grows, since the file can grow while it is read.
    if (contents.size() > longest) {
      ::close(fd);
      contents.clear();
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Read;
}

ReadResult readLines(const std::filesystem::path& path, std::size_t longestLine,
                     std::uintmax_t longestFile, const std::function<void(std::string_view)>& take,
                     LinesRead& read, std::string& error) {
  read = {};
  ReadResult opened = ReadResult::Read;
  const int fd = openPlainFile(path, opened, error);
  if (fd < 0) return opened;
  std::string line;
  bool tooLong = false;
  std::uintmax_t total = 0;
  std::vector<char> buffer(std::size_t(64) << 10);
  while (true) {
    const std::size_t want =
        std::size_t(std::min<std::uintmax_t>(buffer.size(), longestFile - total));
    // At the limit, one byte more tells whether the file goes on.
    const ssize_t got = readSome(fd, buffer.data(), std::max<std::size_t>(want, 1));
    if (got < 0) {
      error = systemError("cannot read", path, errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (got == 0) break;
    if (want == 0) {
      read.cut = true;
      ::close(fd);
      return ReadResult::Read;
    }
    total += std::uintmax_t(got);
    std::string_view chunk(buffer.data(), std::size_t(got));
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      if (!tooLong && line.size() + piece.size() > longestLine) {
        tooLong = true;
        line.clear();
        line.shrink_to_fit();
      }
      if (!tooLong) line.append(piece);
      if (end == std::string_view::npos) break;
      chunk.remove_prefix(end + 1);
      if (tooLong) {
        ++read.longLines;
      } else {
        take(line);
      }
      line.clear();
      tooLong = false;
    }
  }
  ::close(fd);
  // The last line may lack its newline.
  if (tooLong) {
    ++read.longLines;
  } else if (!line.empty()) {
    take(line);
  }
  return ReadResult::Read;
}

}  // namespace engine
