/*
 * Holds one block of tile bytes as its sole owner: moving hands the block over, release gives it
 * away, and otherwise it ends in dtFree.
 */
#include "nav/detail/nav_tile_data.h"

#include <utility>

#include <recastnavigation/DetourAlloc.h>

namespace engine {

NavTileData::NavTileData(unsigned char* bytes, int size, int polygons)
    : bytes_(bytes), size_(size), polygons_(polygons) {}

NavTileData::~NavTileData() {
  dtFree(bytes_);
}

NavTileData::NavTileData(NavTileData&& other) noexcept
    : error(std::move(other.error)),
      bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      polygons_(std::exchange(other.polygons_, 0)) {}

NavTileData& NavTileData::operator=(NavTileData&& other) noexcept {
  if (this != &other) {
    dtFree(bytes_);
    error = std::move(other.error);
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
    polygons_ = std::exchange(other.polygons_, 0);
  }
  return *this;
}

// The caller must now free the bytes; the destructor then does nothing, as dtFree ignores null.
// The polygon count stays.
unsigned char* NavTileData::release() {
  size_ = 0;
  return std::exchange(bytes_, nullptr);
}

}  // namespace engine
