#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Class representing a claim on a data folder: an exclusive lock on a lock file inside it,
// held until the object goes (or the process ends, however it ends). Two games on one
// folder would otherwise each save their own progress over the other's and delete each
// other's temporary files.
class FolderLock {
 public:
  static constexpr const char* kFileName = "scopehunt.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `folder`; false with `error` set when another process holds it or the
  // lock file cannot be opened.
  bool acquire(const std::filesystem::path& folder, std::string& error);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
