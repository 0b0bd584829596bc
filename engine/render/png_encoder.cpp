/*
 * Encodes 8-bit pictures as PNG, passing the bytes to a sink as they are made. encodePng() sends
 * the signature and header, then gives each row the best of five filters and feeds it to a
 * Compressor, whose filled output blocks leave as IDAT chunks. A null row or a refused piece ends
 * the encoding with false. The two frame functions run it over FrameRows, which turns a bottom-up
 * picture over, and differ in their sink: a file or a string. Under Emscripten stb's writer does
 * the encoding from a gathered copy.
 */
#include "render/png_encoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <stb_image_write.h>
#else
#include <zlib.h>
#endif

namespace engine {

namespace {

// PNG's limit on a side, and what keeps a row's size well inside the compressor's counters.
constexpr int kLargestSide = 1 << 24;

// Tests the signs before any cast to size_t, where a negative side would turn into a huge one. The
// widest RGBA row, 16777216 * 4 = 67108864 bytes, still fits the 32-bit counts that later casts to
// uInt rely on.
bool validPicture(int width, int height, int channels) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
         channels >= 1 && channels <= 4 &&
         std::size_t(width) * std::size_t(channels) < std::numeric_limits<unsigned>::max() / 2;
}

// The row `y` from the top of a picture held bottom row first; RGBA rows lose their alpha on
// the way.
class FrameRows {
 public:
  // Keeps a reference to `pixels`, so the caller's vector must outlive this object and stay
  // unchanged while rows are read.
  FrameRows(const std::vector<std::uint8_t>& pixels, int width, int height, int channels)
      : pixels_(pixels), width_(width), height_(height), channels_(channels) {
    // Only RGBA rows need a scratch row; RGB rows are handed out straight from `pixels_`.
    if (channels_ == 4) rgb_.resize(std::size_t(width_) * 3);
  }
  // Must hold before any row is asked for, since operator() checks no bounds. A buffer larger than
  // the picture is accepted.
  bool fits() const {
    return (channels_ == 3 || channels_ == 4) && validPicture(width_, height_, channels_) &&
           pixels_.size() >= stride() * std::size_t(height_);
  }
  const std::uint8_t* operator()(int y) {
    // Turns the picture over: with a height of 4, row 0 reads stored row 3 and row 3 reads stored
    // row 0.
    const std::uint8_t* row = pixels_.data() + stride() * std::size_t(height_ - 1 - y);
    if (channels_ == 3) return row;
    for (std::size_t x = 0; x < std::size_t(width_); ++x) {
      rgb_[x * 3] = row[x * 4];
      rgb_[x * 3 + 1] = row[x * 4 + 1];
      rgb_[x * 3 + 2] = row[x * 4 + 2];
    }
    // The next call overwrites this row, so a caller that needs it longer must copy it.
    return rgb_.data();
  }

 private:
  std::size_t stride() const { return std::size_t(width_) * std::size_t(channels_); }

  const std::vector<std::uint8_t>& pixels_;
  int width_;
  int height_;
  int channels_;
  std::vector<std::uint8_t> rgb_;
};

#ifndef __EMSCRIPTEN__

// A light compression writes a picture several times faster than the default for files only
// somewhat larger.
constexpr int kCompression = 2;
// The compressed stream goes out in chunks of this size.
constexpr std::size_t kChunkBytes = 64 * 1024;

// PNG stores its integers most significant byte first; shifting gives that order on any processor.
// 640 becomes 0, 0, 2, 128.
void putBigEndian(std::uint8_t* to, std::uint32_t value) {
  to[0] = std::uint8_t(value >> 24);
  to[1] = std::uint8_t(value >> 16);
  to[2] = std::uint8_t(value >> 8);
  to[3] = std::uint8_t(value);
}

// Sends one chunk as length, type, data and checksum. The length counts the data alone, while the
// checksum covers type and data, which is why it starts 4 bytes into `head`.
bool putChunk(const PngSink& sink, const char type[4], const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 8> head{};
  putBigEndian(head.data(), std::uint32_t(size));
  for (int i = 0; i < 4; ++i) head[std::size_t(4 + i)] = std::uint8_t(type[i]);
  uLong crc = crc32(0L, head.data() + 4, 4);
  // Skipped for an empty chunk, because crc32 given a null buffer returns its starting value and
  // the type's checksum would be lost.
  if (size > 0) crc = crc32(crc, data, uInt(size));
  std::array<std::uint8_t, 4> tail{};
  putBigEndian(tail.data(), std::uint32_t(crc));
  return sink(head.data(), head.size()) && (size == 0 || sink(data, size)) &&
         sink(tail.data(), tail.size());
}

// Picks the neighbour closest to left + up - upLeft. With 10, 20 and 12 the guess is 18, the
// distances are 8, 2 and 6, and `up` wins. Ties must go to left, then up, then upLeft, as a PNG
// decoder repeats the same choice.
int paeth(int left, int up, int upLeft) {
  const int guess = left + up - upLeft;
  const int toLeft = std::abs(guess - left);
  const int toUp = std::abs(guess - up);
  const int toUpLeft = std::abs(guess - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Writes `row` filtered with `type` after its type byte into `out`; `above` is the row before
// (zeros for the first). The sum of the differences taken as signed bytes, which a good filter
// keeps small.
long filterRow(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
               std::size_t pixelBytes, std::uint8_t* out) {
  out[0] = std::uint8_t(type);
  long sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Neighbours are a whole pixel back, so red is compared with red; the first pixel has none and
    // uses 0.
    const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    const int up = above[i];
    const int upLeft = i >= pixelBytes ? above[i - pixelBytes] : 0;
    int predicted = 0;
    switch (type) {
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        predicted = (left + up) / 2;
        break;
      case 4:
        predicted = paeth(left, up, upLeft);
        break;
      default:
        break;
    }
    // Wraps modulo 256, which the decoder undoes: 5 predicted as 250 is stored as 11, and 250 + 11
    // wraps back to 5.
    const std::uint8_t difference = std::uint8_t(row[i] - predicted);
    out[i + 1] = difference;
    // Read as signed, 255 counts as a difference of 1 rather than 255.
    sum += std::abs(int(std::int8_t(difference)));
  }
  return sum;
}

// The zlib stream, closed whatever way the encoding ends.
class Compressor {
 public:
  Compressor() {
    ok_ = deflateInit(&stream_, kCompression) == Z_OK;
    stream_.next_out = out_.data();
    stream_.avail_out = uInt(out_.size());
  }
  ~Compressor() {
    // Only a stream that was successfully initialised may be ended.
    if (ok_) deflateEnd(&stream_);
  }
  // A copy would share zlib's inner state, and both destructors would end it.
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool ok() const { return ok_; }
  // Compresses `size` bytes (all of what is left when `last`), sending each full chunk.
  bool add(const std::uint8_t* data, std::size_t size, bool last, const PngSink& sink) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = uInt(size);
    for (;;) {
      // Empties a full block before calling deflate, which can make no progress without output
      // room.
      if (stream_.avail_out == 0) {
        if (!putChunk(sink, "IDAT", out_.data(), out_.size())) return false;
        stream_.next_out = out_.data();
        stream_.avail_out = uInt(out_.size());
      }
      const int result = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        // The last block is usually only partly filled, so just the bytes written to it are sent.
        const std::size_t held = out_.size() - stream_.avail_out;
        return held == 0 || putChunk(sink, "IDAT", out_.data(), held);
      }
      // Z_BUF_ERROR only says that no progress was possible. It can come up when the previous call
      // used the last input and exactly filled the block, leaving nothing for this one.
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      // Room left over means deflate has no more output pending for this input. With a full block
      // it may have, so the loop goes round again; a `last` call goes on until Z_STREAM_END.
      if (!last && stream_.avail_in == 0 && stream_.avail_out > 0) return true;
    }
  }

 private:
  // The zeroed allocator fields make deflateInit use zlib's own memory functions.
  z_stream stream_{};
  std::vector<std::uint8_t> out_ = std::vector<std::uint8_t>(kChunkBytes);
  bool ok_ = false;
};

#endif

}  // namespace

#ifndef __EMSCRIPTEN__

bool encodePng(int width, int height, int channels, const PngRows& rows, const PngSink& sink) {
  if (!validPicture(width, height, channels)) return false;
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Indexed by channel count, so RGB's 3 gives colour type 2. Entry 0 is a filler that
  // validPicture() keeps out of reach.
  static constexpr std::uint8_t kColourType[] = {0, 0, 4, 2, 6};
  std::array<std::uint8_t, 13> header{};
  putBigEndian(header.data(), std::uint32_t(width));
  putBigEndian(header.data() + 4, std::uint32_t(height));
  header[8] = 8;  // bits a sample
  // Bytes 10 to 12 stay zero: the standard compression and filter methods, and no interlacing.
  header[9] = kColourType[channels];
  if (!sink(kSignature, sizeof kSignature) ||
      !putChunk(sink, "IHDR", header.data(), header.size())) {
    return false;
  }

  Compressor compressor;
  if (!compressor.ok()) return false;
  const std::size_t size = std::size_t(width) * std::size_t(channels);
  std::vector<std::uint8_t> above(size, 0);
  // One byte longer than a row, for the filter type in front.
  std::vector<std::uint8_t> best(size + 1);
  std::vector<std::uint8_t> trial(size + 1);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows(y);
    if (!row) return false;
    long bestSum = filterRow(0, row, above.data(), size, std::size_t(channels), best.data());
    for (int type = 1; type <= 4; ++type) {
      const long sum =
          filterRow(type, row, above.data(), size, std::size_t(channels), trial.data());
      // A tie keeps the lower filter type. Swapping saves copying the row; the loser's buffer is
      // overwritten by the next trial.
      if (sum < bestSum) {
        bestSum = sum;
        best.swap(trial);
      }
    }
    if (!compressor.add(best.data(), best.size(), false, sink)) return false;
    // Filters predict from unfiltered samples, so the raw row is kept, not `best`. It has to be a
    // copy, since `rows` may reuse its buffer on the next call.
    above.assign(row, row + size);
  }
  // Finishing the stream sends what zlib still holds, which must come before the closing IEND
  // chunk.
  return compressor.add(nullptr, 0, true, sink) && putChunk(sink, "IEND", nullptr, 0);
}

#else

// The browser build has stb's writer and no zlib: the picture is gathered whole first.
bool encodePng(int width, int height, int channels, const PngRows& rows, const PngSink& sink) {
  if (!validPicture(width, height, channels)) return false;
  const std::size_t size = std::size_t(width) * std::size_t(channels);
  std::vector<std::uint8_t> pixels(size * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows(y);
    if (!row) return false;
    std::copy(row, row + size, pixels.begin() + std::ptrdiff_t(size * std::size_t(y)));
  }
  struct Out {
    const PngSink* sink;
    bool ok = true;
  } out{&sink};
  const auto put = [](void* context, void* data, int bytes) {
    Out& to = *static_cast<Out*>(context);
    // stb's callback cannot report failure, so the first refusal is remembered here and later
    // pieces are dropped without calling the sink.
    to.ok = to.ok && (*to.sink)(static_cast<const std::uint8_t*>(data), std::size_t(bytes));
  };
  return stbi_write_png_to_func(put, &out, width, height, channels, pixels.data(), int(size)) !=
             0 &&
         out.ok;
}

#endif

bool writeFramePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width,
                   int height, int channels) {
  FrameRows rows(pixels, width, height, channels);
  // Checked before opening, so an unusable picture leaves an existing file at `path` untouched.
  if (!rows.fits()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Three channels whatever the input has, because FrameRows yields RGB. std::ref avoids copying
  // its scratch row into the std::function.
  const bool encoded = encodePng(width, height, 3, std::ref(rows),
                                 [file](const std::uint8_t* bytes, std::size_t size) {
                                   return std::fwrite(bytes, 1, size, file) == size;
                                 });
  // Closing flushes buffered bytes and can fail, on a full disk for example, so its result counts
  // too. It also comes before the file is removed.
  const bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  // A part-written picture is no picture.
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing; the caller gets false either
  // way.
  std::filesystem::remove(path, ignored);
  return false;
}

std::string encodeFramePng(const std::vector<std::uint8_t>& pixels, int width, int height,
                           int channels) {
  FrameRows rows(pixels, width, height, channels);
  if (!rows.fits()) return {};
  std::string png;
  const bool encoded = encodePng(width, height, 3, std::ref(rows),
                                 [&png](const std::uint8_t* bytes, std::size_t size) {
                                   png.append(reinterpret_cast<const char*>(bytes), size);
                                   return true;
                                 });
  // Bytes gathered before a failure are dropped, so a caller gets a whole PNG or an empty string.
  return encoded ? png : std::string();
}

}  // namespace engine
