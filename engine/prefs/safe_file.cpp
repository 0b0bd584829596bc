#include "prefs/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

FileFaultHook& faultHook() {
  static FileFaultHook hook;
  return hook;
}

const StaticReset resetFaultHook([] { faultHook() = nullptr; });

// True (with errno set) when a test asked for this call to fail.
bool injectedFault(FileCall call) {
  const FileFaultHook& hook = faultHook();
  if (!hook) return false;
  const int code = hook(call);
  if (code == 0) return false;
  errno = code;
  return true;
}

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
    contents.remove_prefix(std::size_t(written));
  }
  return true;
}

// The descriptor is gone either way; a failed close can mean the data never reached the disk.
bool closeChecked(int fd) {
  const bool injected = injectedFault(FileCall::Close);
  const int saved = errno;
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

}  // namespace

void setFileFaultHookForTests(FileFaultHook hook) {
  faultHook() = std::move(hook);
}

std::string atomicTempPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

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
  int fd = injectedFault(FileCall::Open)
               ? -1
               : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // A path through a file (ENOTDIR) holds no save either.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    error = systemError("cannot open", path, errno);
    return ReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = fmt::format("cannot read {}: not a plain file", path.string());
    ::close(fd);
    return ReadResult::Failed;
  }
  char buffer[4096];
  while (true) {
    ssize_t got = injectedFault(FileCall::Read) ? -1 : ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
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

}  // namespace engine
