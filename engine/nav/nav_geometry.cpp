/*
 * Gathers ground and obstacle shapes into one triangle soup for the navigation build. Each shape
 * is cut into vertices and triangles that all pass through addVertex, which also grows the bounds,
 * and addTriangle, which also records the kind and obstacle number. Vertices sit in a flat array
 * of three floats each, and the index, kind and obstacle arrays grow in step, one entry or triple
 * per triangle. A shape's vertices must go in before its triangles, and its obstacle number is
 * closed only after its last triangle.
 */
#include "nav/detail/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// Facets of the balls and capsules: segments around the axis, stacks per half ball.
constexpr int kRingSegments = 12;
constexpr int kHalfStacks = 3;

}  // namespace

int NavGeometry::addVertex(glm::vec3 v) {
  // The first vertex sets both bounds outright; merging it with the zeros clear() leaves would
  // stretch the box to the world origin.
  if (vertices_.empty()) {
    boundsMin_ = v;
    boundsMax_ = v;
  } else {
    boundsMin_ = glm::min(boundsMin_, v);
    boundsMax_ = glm::max(boundsMax_, v);
  }
  vertices_.push_back(v.x);
  vertices_.push_back(v.y);
  vertices_.push_back(v.z);
  return vertexCount() - 1;
}

void NavGeometry::addTriangle(int a, int b, int c, Kind kind) {
  if (kind == Kind::Ground) {
    // The build reads a triangle's normal as (b - a) x (c - a): ground must face up.
    auto at = [this](int i) {
      return glm::vec3(vertices_[3 * i], vertices_[3 * i + 1], vertices_[3 * i + 2]);
    };
    const glm::vec3 va = at(a);
    // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product's y is -1, so b and c trade
    // places. This reads the vertices, so they must be stored already. Obstacles keep the winding
    // they come with.
    if (glm::cross(at(b) - va, at(c) - va).y < 0.0f) std::swap(b, c);
    ++groundTriangles_;
  }
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  kinds_.push_back(kind);
  // The count of finished obstacles doubles as the number of the one being added, since each shape
  // raises it only at its end.
  obstacleOf_.push_back(kind == Kind::Obstacle ? obstacles_ : -1);
}

void NavGeometry::addGround(std::span<const glm::vec3> vertices, std::span<const int> indices) {
  const int base = vertexCount();
  for (glm::vec3 v : vertices) addVertex(v);
  const int count = int(vertices.size());
  // One or two indices left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Checked before the base is added: a stray index would otherwise land on another shape's
    // vertices.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    addTriangle(base + a, base + b, base + c, Kind::Ground);
  }
}

void NavGeometry::addGroundGrid(glm::vec3 origin, int columns, int rows, glm::vec2 spacing,
                                std::span<const float> heights) {
  // A cell needs two samples each way. The sizes are tested first, so no negative count reaches
  // the unsigned product.
  if (columns < 2 || rows < 2 || heights.size() < std::size_t(columns) * std::size_t(rows)) {
    return;
  }
  const int base = vertexCount();
  vertices_.reserve(vertices_.size() + std::size_t(columns) * rows * 3);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      addVertex(glm::vec3(origin.x + column * spacing.x,
                          origin.y + heights[std::size_t(row) * columns + column],
                          origin.z + row * spacing.y));
    }
  }
  indices_.reserve(indices_.size() + std::size_t(columns - 1) * (rows - 1) * 6);
  for (int row = 0; row + 1 < rows; ++row) {
    for (int column = 0; column + 1 < columns; ++column) {
      // With 3 columns and base 0, the cell at row 1, column 0 has corners 3, 4, 6 and 7.
      const int p00 = base + row * columns + column;
      const int p10 = p00 + 1;
      const int p01 = p00 + columns;
      const int p11 = p01 + 1;
      addTriangle(p00, p01, p10, Kind::Ground);
      addTriangle(p10, p01, p11, Kind::Ground);
    }
  }
}

void NavGeometry::addObstacleBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation) {
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    // Corner 5 (binary 101) is +x, -y, +z.
    const glm::vec3 local((i & 1) ? halfExtents.x : -halfExtents.x,
                          (i & 2) ? halfExtents.y : -halfExtents.y,
                          (i & 4) ? halfExtents.z : -halfExtents.z);
    corner[i] = addVertex(center + rotation * local);
  }
  // Two triangles per face, corners numbered by the bits x = 1, y = 2, z = 4.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& face : kFaces) {
    addTriangle(corner[face[0]], corner[face[1]], corner[face[2]], Kind::Obstacle);
    addTriangle(corner[face[0]], corner[face[2]], corner[face[3]], Kind::Obstacle);
  }
  ++obstacles_;
}

void NavGeometry::addObstacleSphere(glm::vec3 center, float radius) {
  addRingShape(center, glm::quat(1, 0, 0, 0), radius, 0.0f);
}

void NavGeometry::addObstacleCapsule(glm::vec3 center, float radius, float halfHeight,
                                     glm::quat rotation) {
  addRingShape(center, rotation, radius, std::max(halfHeight, 0.0f));
}

void NavGeometry::addRingShape(glm::vec3 center, glm::quat rotation, float radius,
                               float halfHeight) {
  if (radius <= 0.0f && halfHeight <= 0.0f) return;
  // Segments and stacks are both 30 degrees apart, so each cosine below is that of 15 degrees and
  // a radius of 1 grows to about 1.07.
  constexpr float pi = std::numbers::pi_v<float>;
  // Facets lie inside the round surface they approximate; pushing the vertices out by the
  // facets' inset keeps the whole shape blocked.
  const float outer = radius / (std::cos(pi / kRingSegments) * std::cos(pi / (4.0f * kHalfStacks)));
  struct Ring {
    float y;
    float r;
  };
  std::vector<Ring> rings;
  // Lower rings at -60, -30 and 0 degrees; the pole is a single vertex added apart.
  for (int k = 1; k <= kHalfStacks; ++k) {
    const float phi = -pi / 2 + k * pi / (2 * kHalfStacks);
    rings.push_back({outer * std::sin(phi) - halfHeight, outer * std::cos(phi)});
  }
  // A sphere skips the second equator, which would coincide with the first, and has 5 rings; a
  // capsule keeps it, giving 6, and the gap between the equators is its straight wall. Rings must
  // run bottom to top for the stitching below.
  for (int k = halfHeight > 0.0f ? 0 : 1; k < kHalfStacks; ++k) {
    const float phi = k * pi / (2 * kHalfStacks);
    rings.push_back({outer * std::sin(phi) + halfHeight, outer * std::cos(phi)});
  }
  const int bottom = addVertex(center + rotation * glm::vec3(0, -outer - halfHeight, 0));
  const int first = vertexCount();
  for (const Ring& ring : rings) {
    for (int s = 0; s < kRingSegments; ++s) {
      const float a = 2 * pi * s / kRingSegments;
      addVertex(center + rotation * glm::vec3(ring.r * std::cos(a), ring.y, ring.r * std::sin(a)));
    }
  }
  const int top = addVertex(center + rotation * glm::vec3(0, outer + halfHeight, 0));
  const int ringCount = int(rings.size());
  auto at = [first](int ring, int segment) {
    // The remainder joins the last segment to the first: segment 12 is segment 0.
    return first + ring * kRingSegments + (segment % kRingSegments);
  };
  for (int s = 0; s < kRingSegments; ++s) {
    addTriangle(bottom, at(0, s + 1), at(0, s), Kind::Obstacle);
    addTriangle(top, at(ringCount - 1, s), at(ringCount - 1, s + 1), Kind::Obstacle);
    for (int r = 0; r + 1 < ringCount; ++r) {
      addTriangle(at(r, s), at(r, s + 1), at(r + 1, s + 1), Kind::Obstacle);
      addTriangle(at(r, s), at(r + 1, s + 1), at(r + 1, s), Kind::Obstacle);
    }
  }
  ++obstacles_;
}

void NavGeometry::addObstacleMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                                  const glm::mat4& toWorld) {
  const int base = vertexCount();
  for (glm::vec3 v : vertices) addVertex(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
  const int count = int(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    addTriangle(base + a, base + b, base + c, Kind::Obstacle);
  }
  // The number is used up even when no triangle was kept.
  ++obstacles_;
}

void NavGeometry::clear() {
  vertices_.clear();
  indices_.clear();
  kinds_.clear();
  obstacleOf_.clear();
  groundTriangles_ = 0;
  obstacles_ = 0;
  boundsMin_ = glm::vec3(0.0f);
  boundsMax_ = glm::vec3(0.0f);
}

}  // namespace engine
