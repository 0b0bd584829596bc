#pragma once

#include <vector>

#include "physics/collider.h"

namespace engine {

// Class representing the ground of a level as a heightfield collider: a grid of
// `columns` x `rows` height samples (metres above the object's origin) spread evenly over
// `size` metres along world x and z, starting at the object's position (its minimum x, z
// corner). The object's rotation and scale are ignored: a terrain always lies flat on the
// world axes. Sample (column, row) sits at world (origin.x + column * cellSize.x,
// origin.z + row * cellSize.y). Each grid cell is two triangles split along the diagonal
// from (column + 1, row) to (column, row + 1); heightAt and normalAt read those same
// triangles, so they agree with ray casts. The height queries read the grid directly and
// are cheap enough for every animal's every step.
class TerrainCollider final : public Collider {
  ENGINE_COMPONENT(TerrainCollider)
  TerrainCollider() : Collider(ColliderShape::Terrain) {}

  // Replaces the grid: `heights` holds rows * columns samples in metres, row by row (row
  // index along z, column index along x). Both counts must be at least 2; a grid of the
  // wrong size is refused with a log line and the old grid kept.
  void setHeights(int columns, int rows, std::vector<float> heights);
  // World extent of the grid along x and z (metres); both must be positive.
  void setSize(vec2 size);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  vec2 size() const { return size_; }
  // Distance between neighbouring samples along x and z (metres).
  vec2 cellSize() const;
  // Every sample, row by row (see setHeights).
  const std::vector<float>& heights() const { return heights_; }
  // The sample at a grid point (metres above the origin); indices are clamped to the grid.
  float sample(int column, int row) const;
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }
  // World position of the grid's (0, 0) corner: the object's position.
  vec3 origin() const;

  // Whether world (x, z) lies over the grid.
  bool contains(float x, float z) const;
  // World height of the surface at world (x, z) (metres); outside the grid, the height at
  // the nearest edge point.
  float heightAt(float x, float z) const;
  // Upward unit normal of the surface triangle under world (x, z).
  vec3 normalAt(float x, float z) const;
  // Both at once, for the hot path of character moves.
  float heightAndNormalAt(float x, float z, vec3& normal) const;
  // Asks memory early for the samples a height query at world (x, z) reads, so a query made
  // a little later finds them at hand.
  void prefetchAt(float x, float z) const;
  // Where a ray from `from` along unit `direction` first crosses the surface (from above or
  // below) within `maxDistance` metres: the distance and the surface's upward normal. It
  // walks the grid cells the ray crosses, so its cost follows the distance travelled.
  bool raycast(vec3 from, vec3 direction, float maxDistance, float& distance, vec3& normal) const;

 protected:
  Bounds computeBounds() const override;

 private:
  std::vector<float> heights_{0.0f, 0.0f, 0.0f, 0.0f};
  int columns_ = 2;
  int rows_ = 2;
  vec2 size_{1.0f, 1.0f};
  float minHeight_ = 0.0f;
  float maxHeight_ = 0.0f;
};

}  // namespace engine
