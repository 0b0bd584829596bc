#include "physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace engine {

void TerrainCollider::setHeights(int columns, int rows, std::vector<float> heights) {
  if (columns < 2 || rows < 2 || heights.size() != std::size_t(columns) * std::size_t(rows)) {
    Log::error("TerrainCollider on '{}': a {} x {} grid needs {} heights, got {}; grid unchanged",
               name(), columns, rows,
               columns > 0 && rows > 0 ? std::size_t(columns) * std::size_t(rows) : 0,
               heights.size());
    return;
  }
  if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
    Log::error("TerrainCollider on '{}': heights must be finite numbers; grid unchanged", name());
    return;
  }
  heights_ = std::move(heights);
  columns_ = columns;
  rows_ = rows;
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;
  shapeChanged();
}

void TerrainCollider::setSize(vec2 size) {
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

float TerrainCollider::heightAndNormalAt(float x, float z, vec3& normal) const {
  const vec3 corner = origin();
  const float cellX = size_.x / float(columns_ - 1);
  const float cellZ = size_.y / float(rows_ - 1);
  const float u = std::clamp((x - corner.x) / cellX, 0.0f, float(columns_ - 1));
  const float v = std::clamp((z - corner.z) / cellZ, 0.0f, float(rows_ - 1));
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

Bounds TerrainCollider::computeBounds() const {
  const vec3 corner = origin();
  const vec3 lo(corner.x, corner.y + minHeight_, corner.z);
  const vec3 hi(corner.x + size_.x, corner.y + maxHeight_, corner.z + size_.y);
  return Bounds::fromMinMax(lo, hi);
}

}  // namespace engine
