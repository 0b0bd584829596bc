#pragma once

#include <memory>
#include <string>

#include "nav/nav_build_settings.h"
#include "nav/nav_geometry.h"
#include "nav/nav_mesh.h"

namespace engine {

// Class representing the navigation mesh build: it cuts the level into square tiles,
// builds them on a few threads and adds them to the mesh in row order, so the same input
// always gives the same polygon ids whatever thread finished first.
class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavBuildSettings settings = {});

  // The mesh of `geometry`, or nullptr when nothing in it is walkable or the settings are
  // unusable; error() then says why. Tiles that fail are left out and named in error().
  std::unique_ptr<NavMesh> build(const NavGeometry& geometry);
  // Why the last build gave no mesh or left tiles out; empty after a clean build.
  const std::string& error() const { return error_; }
  const NavBuildSettings& settings() const { return settings_; }

 private:
  bool settingsUsable();

  NavBuildSettings settings_;
  std::string error_;
};

}  // namespace engine
