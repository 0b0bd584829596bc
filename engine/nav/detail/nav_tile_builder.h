#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "nav/detail/nav_build_settings.h"
#include "nav/detail/nav_geometry.h"
#include "nav/detail/nav_tile_data.h"
#include "nav/detail/nav_triangle_grid.h"

namespace engine {

// Class representing one build thread's workshop: it turns the triangles that reach one
// tile into that tile's walkable polygons (voxelise, filter, erode by the agent radius,
// partition, outline, triangulate). Each thread keeps its own, since it holds scratch
// buffers; the inputs it reads are shared and never written.
class NavTileBuilder {
 public:
  // `areas` holds one area id per triangle of `geometry`; `origin` is the corner of tile
  // (0, 0) and `boundsMax` the far corner of the whole level.
  NavTileBuilder(const NavGeometry& geometry, const std::vector<std::uint8_t>& areas,
                 const NavTriangleGrid& grid, const NavBuildSettings& settings, glm::vec3 origin,
                 glm::vec3 boundsMax);

  // The tile at column `tileX`, row `tileZ` (empty when nothing there is walkable).
  NavTileData build(int tileX, int tileZ);

 private:
  const NavGeometry& geometry_;
  const std::vector<std::uint8_t>& areas_;
  const NavTriangleGrid& grid_;
  NavBuildSettings settings_;
  glm::vec3 origin_;
  glm::vec3 boundsMax_;
  std::vector<int> found_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  std::vector<int> tris_;
  std::vector<std::uint8_t> tileAreas_;
  std::vector<int> obstacleTris_;
};

}  // namespace engine
