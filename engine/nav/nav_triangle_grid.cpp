/*
 * Sorts triangles into a uniform grid on the xz plane, so that a box query looks only at triangles
 * near it. The constructor takes a flat box around each triangle and lists the triangle in every
 * cell that box overlaps. The lists lie end to end in one array, with offsets marking where each
 * begins. Queries map points to cells the same way, then test the boxes themselves.
 */
#include "nav/detail/nav_triangle_grid.h"

#include <algorithm>

namespace engine {

NavTriangleGrid::NavTriangleGrid(const NavGeometry& geometry, glm::vec2 origin, float cellSize,
                                 int columns, int rows)
    : origin_(origin),
      cellSize_(cellSize),
      columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)) {
  const std::vector<float>& v = geometry.vertices();
  const std::vector<int>& tris = geometry.indices();
  const int count = geometry.triangleCount();
  boxes_.resize(std::size_t(count));
  for (int t = 0; t < count; ++t) {
    // Starts inside out, so the first corner sets all four sides: x and y hold the lowest x and z,
    // z and w the highest.
    glm::vec4 box(1e30f, 1e30f, -1e30f, -1e30f);
    for (int corner = 0; corner < 3; ++corner) {
      const int i = tris[std::size_t(3 * t + corner)];
      const float x = v[std::size_t(3 * i)], z = v[std::size_t(3 * i + 2)];
      box =
          glm::vec4(std::min(box.x, x), std::min(box.y, z), std::max(box.z, x), std::max(box.w, z));
    }
    boxes_[std::size_t(t)] = box;
  }

  // Two passes: count per cell, then fill, so the cells share one array.
  offsets_.assign(std::size_t(columns_) * rows_ + 1, 0);
  auto eachCell = [this](const glm::vec4& box, auto&& visit) {
    const glm::ivec2 lo = cellOf({box.x, box.y});
    const glm::ivec2 hi = cellOf({box.z, box.w});
    for (int row = lo.y; row <= hi.y; ++row) {
      for (int column = lo.x; column <= hi.x; ++column) visit(row * columns_ + column);
    }
  };
  for (const glm::vec4& box : boxes_) {
    // Counted one slot late, so the running sum below yields starts: counts 2, 0, 3 become offsets
    // 0, 2, 2, 5.
    eachCell(box, [this](int cell) { ++offsets_[std::size_t(cell) + 1]; });
  }
  for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
  items_.resize(std::size_t(offsets_.back()));
  std::vector<int> fill(offsets_.begin(), offsets_.end() - 1);
  for (int t = 0; t < count; ++t) {
    eachCell(boxes_[std::size_t(t)],
             [&](int cell) { items_[std::size_t(fill[std::size_t(cell)]++)] = t; });
  }
}

glm::ivec2 NavTriangleGrid::cellOf(glm::vec2 point) const {
  const glm::vec2 local = (point - origin_) / cellSize_;
  // Points off the grid land in its border cells, for triangles and queries alike, so outlying
  // triangles are still found.
  return glm::ivec2(std::clamp(int(std::floor(local.x)), 0, columns_ - 1),
                    std::clamp(int(std::floor(local.y)), 0, rows_ - 1));
}

void NavTriangleGrid::query(glm::vec2 min, glm::vec2 max, std::vector<int>& out,
                            std::vector<std::uint32_t>& stamps, std::uint32_t stamp) const {
  if (stamps.size() < boxes_.size()) stamps.resize(boxes_.size(), 0);
  const glm::ivec2 lo = cellOf(min);
  const glm::ivec2 hi = cellOf(max);
  for (int row = lo.y; row <= hi.y; ++row) {
    for (int column = lo.x; column <= hi.x; ++column) {
      const std::size_t cell = std::size_t(row) * columns_ + column;
      for (int k = offsets_[cell]; k < offsets_[cell + 1]; ++k) {
        const int t = items_[std::size_t(k)];
        // A triangle can sit in several cells; its stamp keeps it from being reported twice. Each
        // query needs a fresh, nonzero stamp, since new entries start at 0.
        if (stamps[std::size_t(t)] == stamp) continue;
        const glm::vec4& box = boxes_[std::size_t(t)];
        if (box.z < min.x || box.x > max.x || box.w < min.y || box.y > max.y) continue;
        stamps[std::size_t(t)] = stamp;
        out.push_back(t);
      }
    }
  }
}

}  // namespace engine
