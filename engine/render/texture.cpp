/*
 * Stores the pixels of all faces in one byte array whose size is fixed by the constructor. Colours
 * are clamped and rounded to bytes on writing and divided by 255 on reading. Each accepted change
 * raises version_, so a cached upload can be told to be out of date.
 */
#include "render/texture.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace engine {

namespace {

int atLeastOne(int size, const std::string& name) {
  if (size >= 1) return size;
  Log::warning("texture \"{}\": size {} raised to 1 pixel", name, size);
  return 1;
}

// Rounds to the nearest byte: 0.5 becomes 127.5 and then 128, while -0.2 gives 0 and 1.7 gives
// 255.
std::uint8_t toByte(float channel) {
  return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// name_ is declared before the sizes and so is initialised first, which atLeastOne() needs for its
// warning.
Texture::Texture(std::string name, int width, int height, TextureKind kind)
    : name_(std::move(name)),
      kind_(kind),
      width_(atLeastOne(width, name_)),
      height_(atLeastOne(height, name_)) {
  if (kind_ == TextureKind::Cube && width_ != height_) {
    // Cube faces must be square for the GPU.
    Log::warning("cube texture \"{}\": faces of {}x{} made square", name_, width_, height_);
    // The larger side wins, so 4x8 becomes 8x8.
    width_ = height_ = std::max(width_, height_);
  }
  // Four zero bytes per pixel: a 2x2 cube map takes 2 * 2 * 4 * 6 = 96 bytes.
  pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4u * std::size_t(faceCount()), 0);
}

std::shared_ptr<Texture> Texture::solid(std::string name, Color color, TextureKind kind) {
  auto texture = std::make_shared<Texture>(std::move(name), 1, 1, kind);
  texture->fill(color);
  return texture;
}

bool Texture::setPixels(std::vector<std::uint8_t> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::warning("texture \"{}\": {} bytes of pixels given, {} expected", name_, pixels.size(),
                 pixels_.size());
    return false;
  }
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

// Does no range check, so callers test first. In a 4x4 cube map, x 1, y 2 on face 1 gives ((1 * 4
// + 2) * 4 + 1) * 4 = 100.
std::size_t Texture::offset(int x, int y, int face) const {
  return ((std::size_t(face) * std::size_t(height_) + std::size_t(y)) * std::size_t(width_) +
          std::size_t(x)) *
         4u;
}

void Texture::setPixel(int x, int y, Color color, int face) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || face < 0 || face >= faceCount()) return;
  const std::size_t at = offset(x, y, face);
  for (int c = 0; c < 4; ++c) pixels_[at + std::size_t(c)] = toByte(color[c]);
  ++version_;
}

Color Texture::pixel(int x, int y, int face) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || face < 0 || face >= faceCount()) {
    return colors::kClear;
  }
  const std::size_t at = offset(x, y, face);
  Color color;
  for (int c = 0; c < 4; ++c) color[c] = float(pixels_[at + std::size_t(c)]) / 255.0f;
  return color;
}

void Texture::fill(Color color) {
  const std::uint8_t bytes[4] = {toByte(color.r), toByte(color.g), toByte(color.b),
                                 toByte(color.a)};
  for (std::size_t at = 0; at < pixels_.size(); ++at) pixels_[at] = bytes[at % 4];
  ++version_;
}

// Raises the version although no pixel changes, so that a backend comparing versions notices the
// new setting.
void Texture::setWrap(TextureWrap wrap) {
  wrap_ = wrap;
  ++version_;
}

void Texture::setFilter(TextureFilter filter) {
  filter_ = filter;
  ++version_;
}

}  // namespace engine
