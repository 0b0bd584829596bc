/*
 * Keeps a row-by-row grid of heights and answers height, normal and ray questions against the two
 * triangles of each cell. The setters refuse bad input before changing a field, so the queries can
 * divide by cell counts and sizes without testing them again. Point queries turn world x and z
 * into a cell and a fraction inside it, while raycast scales the ray into the same grid units and
 * walks from cell to cell. Both split a cell along the same diagonal, so a change to one must be
 * matched in the other.
 */
#include "physics/terrain_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/log.h"

namespace engine {

void TerrainCollider::setHeights(int columns, int rows, std::vector<float> heights) {
  // The counts are tested before the product, so a negative count never reaches the cast to
  // std::size_t.
  if (columns < 2 || rows < 2 || heights.size() != std::size_t(columns) * std::size_t(rows)) {
    Log::error("TerrainCollider on '{}': a {} x {} grid needs {} heights, got {}; grid unchanged",
               name(), columns, rows,
               columns > 0 && rows > 0 ? std::size_t(columns) * std::size_t(rows) : 0,
               heights.size());
    return;
  }
  // Ordering comparisons with NaN are false, so a single one could spoil the minimum and maximum
  // that raycast and computeBounds rely on.
  if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
    Log::error("TerrainCollider on '{}': heights must be finite numbers; grid unchanged", name());
    return;
  }
  heights_ = std::move(heights);
  columns_ = columns;
  rows_ = rows;
  // Found once per grid and stored before shapeChanged, so bounds computed from then on fit the
  // new heights.
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;
  shapeChanged();
}

void TerrainCollider::setSize(vec2 size) {
  // Written as a negated test so that NaN, which fails each comparison, is refused as well.
  if (!(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y))) {
    Log::error("TerrainCollider on '{}': size ({}, {}) must be positive; size unchanged", name(),
               size.x, size.y);
    return;
  }
  size_ = size;
  shapeChanged();
}

vec2 TerrainCollider::cellSize() const {
  return {size_.x / float(columns_ - 1), size_.y / float(rows_ - 1)};
}

float TerrainCollider::sample(int column, int row) const {
  column = std::clamp(column, 0, columns_ - 1);
  row = std::clamp(row, 0, rows_ - 1);
  return heights_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

// The value of center() shifts the whole grid: queries, rays and bounds all start from this
// corner.
vec3 TerrainCollider::origin() const {
  return transform()->position() + center();
}

bool TerrainCollider::contains(float x, float z) const {
  const vec3 corner = origin();
  return x >= corner.x && x <= corner.x + size_.x && z >= corner.z && z <= corner.z + size_.y;
}

float TerrainCollider::heightAt(float x, float z) const {
  vec3 unused;
  return heightAndNormalAt(x, z, unused);
}

vec3 TerrainCollider::normalAt(float x, float z) const {
  vec3 normal;
  heightAndNormalAt(x, z, normal);
  return normal;
}

// Repeats the cell lookup of heightAndNormalAt without reading a sample. The two addresses are the
// cell's first and last corners; the other two corners lie right beside them in memory, one in
// each row.
void TerrainCollider::prefetchAt(float x, float z) const {
  if (columns_ < 2 || rows_ < 2 || heights_.empty()) return;
  const vec3 corner = origin();
  const float u =
      std::clamp((x - corner.x) / (size_.x / float(columns_ - 1)), 0.0f, float(columns_ - 1));
  const float v = std::clamp((z - corner.z) / (size_.y / float(rows_ - 1)), 0.0f, float(rows_ - 1));
  const int column = std::min(int(u), columns_ - 2);
  const int row = std::min(int(v), rows_ - 2);
  const float* at = heights_.data() + std::size_t(row) * std::size_t(columns_) + column;
  __builtin_prefetch(at);
  __builtin_prefetch(at + columns_ + 1);
}

float TerrainCollider::heightAndNormalAt(float x, float z, vec3& normal) const {
  const vec3 corner = origin();
  const float cellX = size_.x / float(columns_ - 1);
  const float cellZ = size_.y / float(rows_ - 1);
  const float u = std::clamp((x - corner.x) / cellX, 0.0f, float(columns_ - 1));
  const float v = std::clamp((z - corner.z) / cellZ, 0.0f, float(rows_ - 1));
  // The far edge belongs to the last cell: with 3 columns, u = 2 gives column 1 and a fraction of
  // 1, so at[1] and at[columns_ + 1] stay inside the grid.
  const int column = std::min(int(u), columns_ - 2);
  const int row = std::min(int(v), rows_ - 2);
  const float fx = u - float(column);
  const float fz = v - float(row);
  const float* at = heights_.data() + std::size_t(row) * std::size_t(columns_) + column;
  const float h00 = at[0];
  const float h10 = at[1];
  const float h01 = at[columns_];
  const float h11 = at[columns_ + 1];
  float height;
  float slopeX;
  float slopeZ;
  // The fractions pick the triangle, and each is measured from its own square corner. With h00 =
  // 0, h10 = 2, h01 = 4, h11 = 10, the point (0.25, 0.5) gives 0 + 0.5 + 2 = 2.5, and (0.75, 0.5)
  // gives 10 - 1.5 - 4 = 4.5.
  if (fx + fz <= 1.0f) {
    height = h00 + fx * (h10 - h00) + fz * (h01 - h00);
    slopeX = (h10 - h00) / cellX;
    slopeZ = (h01 - h00) / cellZ;
  } else {
    height = h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    slopeX = (h11 - h01) / cellX;
    slopeZ = (h11 - h10) / cellZ;
  }
  normal = glm::normalize(vec3(-slopeX, 1.0f, -slopeZ));
  return corner.y + height;
}

// Scaling the axes leaves the ray parameter unchanged, so with a unit direction each t below is
// still a distance in metres. The outputs are written only when a crossing is found.
bool TerrainCollider::raycast(vec3 from, vec3 direction, float maxDistance, float& distance,
                              vec3& normal) const {
  const vec3 corner = origin();
  const float cellX = size_.x / float(columns_ - 1);
  const float cellZ = size_.y / float(rows_ - 1);
  // Grid space: x and z in cells from the corner, y in metres above the corner.
  const vec3 start((from.x - corner.x) / cellX, from.y - corner.y, (from.z - corner.z) / cellZ);
  const vec3 step(direction.x / cellX, direction.y, direction.z / cellZ);
  const vec3 lo(0.0f, minHeight_, 0.0f);
  const vec3 hi(float(columns_ - 1), maxHeight_, float(rows_ - 1));

  // Only the part of the ray inside the grid's box can cross the surface.
  float enter = 0.0f;
  float leave = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces never crosses them, and dividing by its step would blow
    // up; it either stays between them or misses the box.
    if (std::fabs(step[axis]) < 1e-12f) {
      if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - start[axis]) / step[axis];
    float t1 = (hi[axis] - start[axis]) / step[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave) return false;

  // Walk the cells in the order the ray crosses them; the first crossing found is the nearest.
  const vec3 first = start + step * enter;
  // Entering through the far face, or rounding at an edge, can floor to a cell outside the grid,
  // hence the clamp.
  int column = std::clamp(int(std::floor(first.x)), 0, columns_ - 2);
  int row = std::clamp(int(std::floor(first.z)), 0, rows_ - 2);
  const int stepColumn = step.x > 0.0f ? 1 : -1;
  const int stepRow = step.z > 0.0f ? 1 : -1;
  const float big = std::numeric_limits<float>::max();
  const float perColumn = std::fabs(step.x) > 1e-12f ? 1.0f / std::fabs(step.x) : big;
  const float perRow = std::fabs(step.z) > 1e-12f ? 1.0f / std::fabs(step.z) : big;
  auto nextLine = [](float at, float slope, int cell) {
    return slope > 0.0f ? (float(cell + 1) - at) / slope : (float(cell) - at) / slope;
  };
  float nextColumn = std::fabs(step.x) > 1e-12f ? enter + nextLine(first.x, step.x, column) : big;
  float nextRow = std::fabs(step.z) > 1e-12f ? enter + nextLine(first.z, step.z, row) : big;
  float cellEnter = enter;
  while (cellEnter <= leave) {
    const float cellLeave = std::min(std::min(nextColumn, nextRow), leave);
    const float* at = heights_.data() + std::size_t(row) * std::size_t(columns_) + column;
    const float h00 = at[0];
    const float h10 = at[1];
    const float h01 = at[columns_];
    const float h11 = at[columns_ + 1];
    const float yIn = start.y + step.y * cellEnter;
    const float yOut = start.y + step.y * cellLeave;
    const float cellLo = std::min(std::min(h00, h10), std::min(h01, h11));
    const float cellHi = std::max(std::max(h00, h10), std::max(h01, h11));
    // The triangles lie between the cell's lowest and highest corners, so a ray passing wholly
    // above or below that span skips the plane tests.
    if (std::max(yIn, yOut) >= cellLo && std::min(yIn, yOut) <= cellHi) {
      // Each triangle is a plane y = base + sx * fx + sz * fz over its half of the cell.
      struct Plane {
        float base, sx, sz, ox, oz;
        bool lower;
      };
      const Plane planes[2] = {{h00, h10 - h00, h01 - h00, 0.0f, 0.0f, true},
                               {h11, h11 - h01, h11 - h10, 1.0f, 1.0f, false}};
      float best = big;
      vec3 bestNormal(0.0f, 1.0f, 0.0f);
      for (const Plane& plane : planes) {
        const float fx0 = start.x - float(column) - plane.ox;
        const float fz0 = start.z - float(row) - plane.oz;
        // Height of the ray's start above the plane extended without end; closing is how fast that
        // gap changes per metre. A gap of 8 with closing -1 is met at t = 8.
        const float gap = start.y - (plane.base + plane.sx * fx0 + plane.sz * fz0);
        const float closing = step.y - plane.sx * step.x - plane.sz * step.z;
        if (std::fabs(closing) < 1e-12f) continue;
        const float t = -gap / closing;
        // The small margin keeps a crossing right on a cell border from being lost to rounding in
        // both neighbours.
        if (t < cellEnter - 1e-5f || t > cellLeave + 1e-5f || t < 0.0f || t > maxDistance) {
          continue;
        }
        const float fx = start.x + step.x * t - float(column);
        const float fz = start.z + step.z * t - float(row);
        const bool inLower = fx + fz <= 1.0f;
        // A crossing counts only in the half of the cell its plane covers; a ray through a ridge
        // can cross both halves, and the nearer one wins.
        if (inLower != plane.lower || t >= best) continue;
        best = t;
        bestNormal = glm::normalize(vec3(-plane.sx / cellX, 1.0f, -plane.sz / cellZ));
      }
      if (best < big) {
        distance = best;
        normal = bestNormal;
        return true;
      }
    }
    if (cellLeave >= leave) break;
    // On a tie at a grid corner the row moves first, and the column follows after a stretch of
    // zero length.
    if (nextColumn < nextRow) {
      column += stepColumn;
      nextColumn += perColumn;
    } else {
      row += stepRow;
      nextRow += perRow;
    }
    if (column < 0 || column > columns_ - 2 || row < 0 || row > rows_ - 2) break;
    cellEnter = cellLeave;
  }
  return false;
}

Bounds TerrainCollider::computeBounds() const {
  const vec3 corner = origin();
  const vec3 lo(corner.x, corner.y + minHeight_, corner.z);
  const vec3 hi(corner.x + size_.x, corner.y + maxHeight_, corner.z + size_.y);
  return Bounds::fromMinMax(lo, hi);
}

}  // namespace engine
