#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "nav/detail/nav_geometry.h"

namespace engine {

// Class representing the triangles of a NavGeometry sorted into square cells on the ground
// plane (x, z). Its job is to hand each tile of a build just the triangles that reach it,
// so a big level does not rasterise every triangle once per tile. Read-only once made:
// several build threads may query it at the same time.
class NavTriangleGrid {
 public:
  // Covers `columns` x `rows` cells of side `cellSize` from `origin` (x, z).
  NavTriangleGrid(const NavGeometry& geometry, glm::vec2 origin, float cellSize, int columns,
                  int rows);

  // Appends to `out` each triangle whose x-z box overlaps the rectangle [min, max], once.
  // `stamps` (one per triangle, kept by the caller between calls) and a `stamp` that
  // differs from every earlier call's remove the repeats of triangles in several cells.
  void query(glm::vec2 min, glm::vec2 max, std::vector<int>& out,
             std::vector<std::uint32_t>& stamps, std::uint32_t stamp) const;

 private:
  glm::ivec2 cellOf(glm::vec2 point) const;

  glm::vec2 origin_;
  float cellSize_;
  int columns_;
  int rows_;
  // Per triangle: min x, min z, max x, max z.
  std::vector<glm::vec4> boxes_;
  // Triangles of cell i are items_[offsets_[i] .. offsets_[i + 1]).
  std::vector<int> offsets_;
  std::vector<int> items_;
};

}  // namespace engine
