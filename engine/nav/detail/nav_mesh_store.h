#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "nav/detail/nav_mesh_data.h"

namespace engine {

// Class representing the navigation meshes kept on disk, one file per mesh key in a cache
// folder. A file is checked whole before it is used: its own format mark, the key it was
// written for, every length, a checksum over all of it, and the grid and every count, index
// and number of each tile (see nav_tile_check.h), since anyone can write a file whose
// checksum matches; anything else is turned away, never trusted. Files are replaced
// atomically (a private temporary file renamed into place), so two games writing the same
// mesh at once leave one whole file. The folder is held to the data folder's rules (ours
// alone, and no link). The store may be called from any thread; it keeps no state but the
// folder.
class NavMeshStore {
 public:
  // What read() found.
  enum class Found { Nothing, Mesh, Unusable };

  explicit NavMeshStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The stored mesh of `key` into `data`; Unusable (with the reason in `why`) when a file
  // is there but damaged, cut short, or written for another key or format.
  Found read(std::uint64_t key, NavMeshData& data, std::string& why) const;
  // Stores the mesh of `key`, creating the folder when missing; false with `error` set when
  // the folder or file cannot be written, or the folder is not ours alone (the game plays on
  // without it).
  bool write(std::uint64_t key, const NavMeshData& data, std::string& error) const;
  // Removes the temporary files of writes that a crash stopped halfway.
  void removeLeftovers() const;

  // The file that holds the mesh of `key`.
  std::filesystem::path pathOf(std::uint64_t key) const;
  const std::filesystem::path& folder() const { return folder_; }

  // The bytes of a stored mesh, and the reverse; exposed so tests can damage files.
  static std::string encode(std::uint64_t key, const NavMeshData& data);
  static std::optional<NavMeshData> decode(std::uint64_t key, const std::string& bytes,
                                           std::string& why);

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
