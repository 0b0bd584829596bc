#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The grid a stored mesh's tiles sit on, as the navigation library is set up with it.
struct NavGridShape {
  float origin[3] = {0.0f, 0.0f, 0.0f};
  float tileWidth = 0.0f;
  int maxTiles = 0;
  int maxPolygons = 0;
};

// Checks of navigation mesh data read from outside (a cache file), made before the data
// reaches the navigation library, which trusts every count, index and number in it: a
// vertex index past the vertices or a polygon claiming more corners than it has room for
// makes the library read and write outside the tile while it adds it. Each returns an empty
// string when the data holds together, otherwise what is wrong (a short phrase).

// The grid: a finite origin, a finite tile width, and tile and polygon counts whose ids fit
// the library's polygon references.
std::string checkNavGrid(const NavGridShape& grid);

// One tile's bytes on `grid`: its header (format, counts that add up to exactly the bytes
// there are, finite bounds, a place on the grid) and everything the counts lead to: every
// polygon's corner count and vertex indices, its neighbour links, the detail meshes and
// their triangles, the bounding-volume tree and the off-mesh connections.
std::string checkNavTile(std::span<const std::uint8_t> bytes, const NavGridShape& grid);

}  // namespace engine
