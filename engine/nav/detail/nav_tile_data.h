#pragma once

#include <string>

namespace engine {

// Class representing one built tile of a navigation mesh as the bytes the mesh takes in,
// or, when the tile could not be built, why. It owns the bytes until they are released
// to the mesh. Move-only.
class NavTileData {
 public:
  NavTileData() = default;
  // Takes ownership of `size` bytes allocated by the navigation library.
  NavTileData(unsigned char* bytes, int size, int polygons);
  ~NavTileData();
  NavTileData(NavTileData&& other) noexcept;
  NavTileData& operator=(NavTileData&& other) noexcept;
  NavTileData(const NavTileData&) = delete;
  NavTileData& operator=(const NavTileData&) = delete;

  // A tile with no walkable polygons has no bytes (and no error).
  bool empty() const { return bytes_ == nullptr; }
  unsigned char* bytes() const { return bytes_; }
  int size() const { return size_; }
  int polygons() const { return polygons_; }
  // Hands the bytes over; the caller frees them (the mesh does once it took them).
  unsigned char* release();

  // Why the tile failed, empty when it did not.
  std::string error;

 private:
  unsigned char* bytes_ = nullptr;
  int size_ = 0;
  int polygons_ = 0;
};

}  // namespace engine
