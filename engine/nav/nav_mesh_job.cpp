/*
 * Obtains the data of one navigation mesh on a background thread, trying the shipped folders in
 * order, then the store folder, and building from the geometry only when none of them has a usable
 * mesh. A fresh build is written to the store folder, if there is one. The outcome is left in
 * members that are ready once done_ is set, with problems collected as notes.
 */
#include "nav/detail/nav_mesh_job.h"

#include <chrono>

#include <fmt/format.h>

#include "nav/detail/nav_mesh_builder.h"
#include "nav/detail/nav_mesh_store.h"

namespace engine {

NavMeshJob::NavMeshJob(NavGeometry geometry, NavBuildSettings settings, std::uint64_t key,
                       std::optional<std::filesystem::path> storeFolder, bool held,
                       std::vector<std::filesystem::path> shippedFolders)
    : geometry_(std::move(geometry)),
      settings_(settings),
      key_(key),
      storeFolder_(std::move(storeFolder)),
      shippedFolders_(std::move(shippedFolders)) {
  if (!held) start();
}

void NavMeshJob::start() {
  // A joinable thread means the job was started before, so a second call, such as the one from
  // wait(), does nothing.
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

NavMeshJob::~NavMeshJob() {
  // Set before joining, so that a running build gives up at its next tile instead of being waited
  // for to the end.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void NavMeshJob::wait() {
  // A held job that nobody started would otherwise be waited for without end.
  start();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return done(); });
}

bool NavMeshJob::readFrom(const std::filesystem::path& folder) {
  const NavMeshStore store(folder);
  NavMeshData stored;
  std::string why;
  switch (store.read(key_, stored, why)) {
    case NavMeshStore::Found::Mesh:
      data_ = std::make_shared<const NavMeshData>(std::move(stored));
      source_ = Source::Store;
      return true;
    case NavMeshStore::Found::Unusable:
      notes_.push_back({true, fmt::format("navigation mesh cache {} is {}; building it again",
                                          store.pathOf(key_).string(), why)});
      return false;
    case NavMeshStore::Found::Nothing:
      return false;
  }
  return false;
}

void NavMeshJob::run() {
  const auto start = std::chrono::steady_clock::now();
  for (const std::filesystem::path& folder : shippedFolders_) {
    // An unusable file leaves a note and the search moves on to the next folder.
    if (readFrom(folder)) break;
  }
  if (!data_ && storeFolder_) readFrom(*storeFolder_);
  std::optional<NavMeshStore> store;
  if (storeFolder_) store.emplace(*storeFolder_);
  if (!data_) {
    NavMeshBuilder builder(settings_);
    std::optional<NavMeshData> built = builder.buildData(geometry_, &cancel_);
    // A cancelled build also sets an error, but that was asked for and is not worth a note.
    if (!builder.error().empty() && !cancel_) {
      notes_.push_back(
          {true, (built ? "navigation mesh: " : "navigation mesh not built: ") + builder.error()});
    }
    if (built) {
      data_ = std::make_shared<const NavMeshData>(std::move(*built));
      source_ = Source::Build;
      std::string error;
      if (store && !store->write(key_, *data_, error)) {
        notes_.push_back(
            {true,
             fmt::format("navigation mesh not cached ({}); it is built again next time", error)});
      }
    }
  }
  // The geometry is large and no longer needed.
  geometry_ = NavGeometry();
  milliseconds_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  {
    // Set under the mutex so that wait() cannot see the job unfinished and then miss the
    // notification before it sleeps.
    std::lock_guard lock(mutex_);
    done_.store(true, std::memory_order_release);
  }
  finished_.notify_all();
}

}  // namespace engine
