#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/color.h"

namespace engine {

// A flat picture or a cube map of six square faces.
enum class TextureKind { Flat, Cube };
enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Linear, Trilinear };

// Class representing a picture in memory: RGBA8 pixels, rows bottom to top, the faces of a
// cube map one after another (+x, -x, +y, -y, +z, -z). Shared between materials by
// shared_ptr; the drawing backend uploads it again whenever its version rises.
class Texture {
 public:
  // Sizes below 1 pixel become 1 (with a log line); cube faces are made square.
  Texture(std::string name, int width, int height, TextureKind kind = TextureKind::Flat);

  // A texture of one colour in every pixel (1x1 per face).
  static std::shared_ptr<Texture> solid(std::string name, Color color,
                                        TextureKind kind = TextureKind::Flat);

  const std::string& name() const { return name_; }
  TextureKind kind() const { return kind_; }
  // Size of one face in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // 1 for a flat texture, 6 for a cube map.
  int faceCount() const { return kind_ == TextureKind::Cube ? 6 : 1; }

  // All pixels, 4 bytes each, face after face.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces all pixels; false (and nothing changes) when the byte count is wrong.
  bool setPixels(std::vector<std::uint8_t> pixels);
  // One pixel; coordinates outside the face are ignored on write and read as clear.
  void setPixel(int x, int y, Color color, int face = 0);
  Color pixel(int x, int y, int face = 0) const;
  // Fills every pixel of every face.
  void fill(Color color);

  TextureWrap wrap() const { return wrap_; }
  void setWrap(TextureWrap wrap);
  TextureFilter filter() const { return filter_; }
  void setFilter(TextureFilter filter);

  // Rises on every change (for upload caches).
  std::uint64_t version() const { return version_; }

 private:
  std::size_t offset(int x, int y, int face) const;

  std::string name_;
  TextureKind kind_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Trilinear;
  std::uint64_t version_ = 1;
};

}  // namespace engine
