#pragma once

#include <cstdint>
#include <span>

#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_geometry.h"

namespace engine {

// What a navigation mesh is the mesh of: a 64-bit hash of the geometry (every vertex,
// triangle and triangle kind) and of the settings that shape the mesh, so two builds with
// the same key give the same mesh. The number of build threads is left out: it changes
// how fast the mesh is built, not the mesh.
std::uint64_t navMeshKey(const NavGeometry& geometry, const NavBuildSettings& settings);

// The same 64-bit hash over plain bytes (the stored meshes' checksum).
std::uint64_t hashBytes(std::span<const std::uint8_t> bytes);

}  // namespace engine
