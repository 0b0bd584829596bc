#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Class representing a built navigation mesh as plain bytes: the grid the tiles sit on and
// each walkable tile's data, in row order. It is what the build produces, what the cache
// keeps in memory and on disk, and what a NavMesh is put together from, so a mesh built once
// can be made again without building.
struct NavMeshData {
  struct Tile {
    // Place in the grid, row by row.
    int index = 0;
    int polygons = 0;
    std::vector<std::uint8_t> bytes;
  };

  // Corner of tile (0, 0), side of one tile (world units), and the id space of the mesh.
  float origin[3] = {0.0f, 0.0f, 0.0f};
  float tileWidth = 0.0f;
  int maxTiles = 0;
  int maxPolygons = 0;
  std::vector<Tile> tiles;

  // The bytes the tiles take.
  std::size_t byteSize() const {
    std::size_t total = 0;
    for (const Tile& tile : tiles) total += tile.bytes.size();
    return total;
  }
};

}  // namespace engine
