#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_geometry.h"
#include "nav/detail/nav_mesh.h"
#include "nav/detail/nav_mesh_data.h"

namespace engine {

// Class representing the navigation mesh build: it cuts the level into square tiles,
// builds them on a few threads and adds them to the mesh in row order, so the same input
// always gives the same polygon ids whatever thread finished first. The build's product is
// NavMeshData, which assemble() turns into a mesh as often as wanted without building again.
class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavBuildSettings settings = {});

  // The mesh of `geometry`, or nullptr when nothing in it is walkable or the settings are
  // unusable; error() then says why. Tiles that fail are left out and named in error().
  std::unique_ptr<NavMesh> build(const NavGeometry& geometry);
  // The tiles of `geometry`, or nothing (error() says why). A set `cancel` stops the build
  // between tiles and gives nothing.
  std::optional<NavMeshData> buildData(const NavGeometry& geometry,
                                       const std::atomic<bool>* cancel = nullptr);
  // Why the last build gave no mesh or left tiles out; empty after a clean build.
  const std::string& error() const { return error_; }
  const NavBuildSettings& settings() const { return settings_; }

  // A mesh made from built tiles, or nullptr with the reason in `error`; a tile that the
  // mesh refuses is left out and named in `error` too.
  static std::unique_ptr<NavMesh> assemble(const NavMeshData& data,
                                           const NavBuildSettings& settings, std::string& error);
  // Tiles built by every builder of this process so far (a mesh taken from the cache
  // builds none).
  static std::uint64_t tilesBuilt();

 private:
  bool settingsUsable();

  NavBuildSettings settings_;
  std::string error_;
};

}  // namespace engine
