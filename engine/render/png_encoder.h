#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Where an encoded picture's bytes go, a piece at a time; false stops the encoding.
using PngSink = std::function<bool(const std::uint8_t* bytes, std::size_t size)>;
// The picture's row `y`, counted from the top: width * channels bytes, valid until the next call.
using PngRows = std::function<const std::uint8_t*(int y)>;

// Encodes a picture of 8-bit samples (1 grey, 2 grey and alpha, 3 RGB or 4 RGBA channels) as a
// PNG, one row at a time: each row takes the filter that leaves it the smallest differences, and
// the compressed stream goes out one chunk per output block. What it holds is two rows and the
// compressor's state, whatever the picture's size. False if the size is not a picture's, or if
// the sink refused a piece.
bool encodePng(int width, int height, int channels, const PngRows& rows, const PngSink& sink);

// Writes an opaque picture of RGB or RGBA pixels given bottom row first, as GL reads it, as a
// PNG file of RGB pixels (any alpha is dropped); false if the file cannot be written, and no
// part-written file is left.
bool writeFramePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width,
                   int height, int channels);

// The same picture as PNG bytes; empty if it cannot be encoded.
std::string encodeFramePng(const std::vector<std::uint8_t>& pixels, int width, int height,
                           int channels);

}  // namespace engine
