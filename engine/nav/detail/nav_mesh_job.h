#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_geometry.h"
#include "nav/detail/nav_mesh_data.h"

namespace engine {

// Class representing one navigation mesh being made away from the frame: on a thread of
// its own it reads the mesh from a disk store when a good one is there (the read-only
// shipped folders first, then the store), and otherwise builds it (on the build's own worker
// threads) and stores it. Nothing it does touches the
// engine; what it has to say is kept as lines for the main thread to log. Dropping the job
// stops a build between tiles and waits for the thread.
class NavMeshJob {
 public:
  // Where the mesh came from.
  enum class Source { Store, Build };
  // A line for the log, and whether it is a warning.
  struct Note {
    bool warning = false;
    std::string text;
  };

  // Starts at once unless `held`. Without a store folder nothing is stored.
  NavMeshJob(NavGeometry geometry, NavBuildSettings settings, std::uint64_t key,
             std::optional<std::filesystem::path> storeFolder, bool held = false,
             std::vector<std::filesystem::path> shippedFolders = {});
  ~NavMeshJob();
  NavMeshJob(const NavMeshJob&) = delete;
  NavMeshJob& operator=(const NavMeshJob&) = delete;

  std::uint64_t key() const { return key_; }
  // Whether the thread has finished; the results below are readable from then on.
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Starts a held job; does nothing to one that runs.
  void start();
  bool started() const { return thread_.joinable(); }
  // Blocks until done(), starting a held job first.
  void wait();

  // The mesh's tiles, nullptr when no mesh could be made.
  const std::shared_ptr<const NavMeshData>& data() const { return data_; }
  Source source() const { return source_; }
  // Wall time from start to finish, milliseconds.
  double milliseconds() const { return milliseconds_; }
  const std::vector<Note>& notes() const { return notes_; }

 private:
  void run();
  // Reads the mesh from `folder` into data_; a damaged file there is noted.
  bool readFrom(const std::filesystem::path& folder);

  NavGeometry geometry_;
  NavBuildSettings settings_;
  std::uint64_t key_;
  std::optional<std::filesystem::path> storeFolder_;
  std::vector<std::filesystem::path> shippedFolders_;

  std::shared_ptr<const NavMeshData> data_;
  Source source_ = Source::Build;
  double milliseconds_ = 0.0;
  std::vector<Note> notes_;

  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  std::thread thread_;
};

}  // namespace engine
