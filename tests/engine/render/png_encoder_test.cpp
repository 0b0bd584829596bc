/*
 * Checks the PNG encoder by round trip: generated pictures are encoded, decoded again with
 * stb_image and compared byte for byte. The first tests call encodePng, which pulls rows from one
 * callback and pushes output pieces to another; the helpers encode and decode wrap that and turn a
 * failure into an empty result, so emptiness is checked before contents where the two could be
 * confused. The frame tests cover encodeFramePng and writeFramePng, which take a whole frame, turn
 * it upside down and drop its alpha, and they write into a temporary folder made for each test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "render/png_encoder.h"

namespace engine::testing {
namespace {

// The pixels a PNG decodes to, in the channels asked for; empty if it does not decode.
std::vector<std::uint8_t> decode(const std::string& png, int channels, int& width, int& height) {
  // Receives the channel count held in the file, which is not looked at here. stb_image converts
  // to the channels asked for, so matching pixels do not show what the file stores.
  int stored = 0;
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &width,
                            &height, &stored, channels);
  if (!pixels) return {};
  // Copied out because the buffer belongs to stb_image and is freed on the next line.
  std::vector<std::uint8_t> out(pixels, pixels + std::size_t(width * height * channels));
  stbi_image_free(pixels);
  return out;
}

std::string encode(const std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
  std::string png;
  // Rows are tightly packed, top row first. The row callback hands out pointers into pixels, which
  // therefore has to stay unchanged until encodePng returns.
  const std::size_t stride = std::size_t(width * channels);
  const bool ok = encodePng(
      width, height, channels, [&](int y) { return pixels.data() + stride * std::size_t(y); },
      [&png](const std::uint8_t* bytes, std::size_t size) {
        png.append(reinterpret_cast<const char*>(bytes), size);
        return true;
      });
  // On failure the pieces already collected are thrown away, so an empty string always means the
  // encoder refused.
  return ok ? png : std::string();
}

// Noise in some rows, smooth ramps and flat runs in others, so that rows take different
// filters.
std::vector<std::uint8_t> mixedPicture(int width, int height, int channels, unsigned seed) {
  // The generator's sequence is fixed by the standard, so a seed gives the same noise on each run.
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels(std::size_t(width * height * channels));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        std::uint8_t& sample = pixels[std::size_t((y * width + x) * channels + c)];
        // Rows cycle through noise, a steep ramp, a gentle ramp that shifts from row to row, and a
        // constant value per channel.
        switch (y % 4) {
          case 0:
            sample = std::uint8_t(random());
            break;
          case 1:
            // Wraps in a byte: in channel 0, x = 86 gives 258, stored as 2, so the ramp has sudden
            // drops.
            sample = std::uint8_t(x * 3 + c * 40);
            break;
          case 2:
            sample = std::uint8_t(y * 5 + x + c);
            break;
          default:
            sample = std::uint8_t(200 - c);
            break;
        }
      }
    }
  }
  return pixels;
}

TEST(PngEncoder, EveryKindOfPictureDecodesToTheSamePixels) {
  struct Case {
    int width;
    int height;
    int channels;
  };
  // Covers one to four channels, a single pixel, a single row and a single column. The last two
  // hold 276,480 and 360,000 bytes of pixels.
  const Case cases[] = {{1, 1, 1},  {7, 5, 1},  {3, 9, 2},     {33, 17, 3},  {17, 33, 4},
                        {1, 40, 3}, {40, 1, 4}, {1280, 72, 3}, {300, 300, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.channels);
    const std::vector<std::uint8_t> pixels =
        mixedPicture(c.width, c.height, c.channels, unsigned(c.width * 31 + c.height));
    const std::string png = encode(pixels, c.width, c.height, c.channels);
    // Stops here if encoding failed, so that a failure further down points at the decoded data.
    ASSERT_FALSE(png.empty());
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> decoded = decode(png, c.channels, width, height);
    ASSERT_FALSE(decoded.empty()) << stbi_failure_reason();
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(decoded, pixels);
  }
}

// A picture much larger than one output block goes out in several compressed chunks, and a
// smooth one is kept far smaller than its pixels.
TEST(PngEncoder, ALargeSmoothPictureIsSmallAndWhole) {
  constexpr int kWidth = 1280;
  constexpr int kHeight = 720;
  std::vector<std::uint8_t> pixels(std::size_t(kWidth * kHeight * 3));
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* pixel = &pixels[std::size_t((y * kWidth + x) * 3)];
      // No channel wraps at this size: x / 5 peaks at 255, y / 3 at 239 and the last one at 249 +
      // 2. The small noise in it keeps the picture from being perfectly regular.
      pixel[0] = std::uint8_t(x / 5);
      pixel[1] = std::uint8_t(y / 3);
      pixel[2] = std::uint8_t((x + y) / 8 + random() % 3);
    }
  }
  const std::string png = encode(pixels, kWidth, kHeight, 3);
  ASSERT_FALSE(png.empty());
  // The pixels take 2,764,800 bytes, so the file has to stay under 691,200.
  EXPECT_LT(png.size(), pixels.size() / 4);
  int width = 0;
  int height = 0;
  EXPECT_EQ(decode(png, 3, width, height), pixels);
}

TEST(PngEncoder, NoPictureAndARefusingSinkFail) {
  // 256 bytes are one row of the widest picture here, 64 pixels of 4 channels; the same row is
  // handed out for every y.
  const std::vector<std::uint8_t> pixels(64 * 4, 9);
  const auto rows = [&](int) { return pixels.data(); };
  const auto keep = [](const std::uint8_t*, std::size_t) { return true; };
  struct Case {
    int width;
    int height;
    int channels;
  };
  // Each case breaks one rule: no width, no height, a negative width, no channels, or more than
  // four. The rows and the sink would work, so the size alone must cause the refusal.
  for (const Case& c :
       {Case{0, 4, 3}, Case{4, 0, 3}, Case{-1, 4, 3}, Case{4, 4, 0}, Case{4, 4, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.channels);
    EXPECT_FALSE(encodePng(c.width, c.height, c.channels, rows, keep));
  }
  EXPECT_FALSE(encodePng(
      16, 16, 4, [](int) { return nullptr; }, keep))
      << "a missing row stops the picture";
  // The sink refuses its first piece, then a later one.
  for (int refused : {0, 3}) {
    int pieces = 0;
    EXPECT_FALSE(encodePng(64, 64, 4, rows, [&](const std::uint8_t*, std::size_t) {
      // With 0 the very first piece is refused; with 3 the first three are accepted and the fourth
      // is refused, which needs the encoder to send at least four pieces for this picture.
      return pieces++ < refused;
    })) << refused;
  }
}

class FramePngTest : public ::testing::Test {
 protected:
  FramePngTest() {
    // The process id and the test's name keep tests running side by side out of each other's
    // folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("scopehunt-png-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers are removed first; a test that expects no
    // file must start from an empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~FramePngTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// A frame comes bottom row first; the file is top row first, RGB, whatever alpha it held.
TEST_F(FramePngTest, AFrameIsWrittenTopRowFirstWithoutItsAlpha) {
  constexpr int kWidth = 6;
  constexpr int kHeight = 4;
  for (int channels : {3, 4}) {
    SCOPED_TRACE(channels);
    std::vector<std::uint8_t> frame = mixedPicture(kWidth, kHeight, channels, 3);
    std::vector<std::uint8_t> topFirstRgb;
    // Builds the expected picture by walking the rows from last to first and copying three samples
    // per pixel, while the index still steps by the frame's own channel count.
    for (int y = kHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kWidth; ++x) {
        for (int c = 0; c < 3; ++c) {
          topFirstRgb.push_back(frame[std::size_t((y * kWidth + x) * channels + c)]);
        }
      }
    }
    const std::filesystem::path path = folder_ / ("frame" + std::to_string(channels) + ".png");
    ASSERT_TRUE(writeFramePng(path.string(), frame, kWidth, kHeight, channels));
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(file, encodeFramePng(frame, kWidth, kHeight, channels))
        << "the file holds the bytes the encoder gives";
    int width = 0;
    int height = 0;
    int stored = 0;
    // Reads the header only, without conversion, so this is where the stored channel count is
    // really checked.
    ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                      int(file.size()), &width, &height, &stored));
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(decode(file, 3, width, height), topFirstRgb);
  }
}

TEST_F(FramePngTest, AFrameThatCannotBeWrittenLeavesNoFile) {
  const std::vector<std::uint8_t> frame(8 * 8 * 4, 100);
  const std::filesystem::path lost = folder_ / "no-such-folder" / "lost.png";
  EXPECT_FALSE(writeFramePng(lost.string(), frame, 8, 8, 4));
  // The frame holds 8 x 8 x 4 = 256 bytes while 8 x 9 would need 288. The size must be checked
  // before the file is opened, or an empty one could be left behind.
  EXPECT_FALSE(writeFramePng((folder_ / "short.png").string(), frame, 8, 9, 4))
      << "fewer pixels than the size says";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "short.png"));
  EXPECT_TRUE(encodeFramePng(frame, 8, 9, 4).empty());
  // 8 x 8 x 2 needs only 128 of the 256 bytes, so this frame is not refused for being short.
  EXPECT_TRUE(encodeFramePng(frame, 8, 8, 2).empty()) << "a frame is RGB or RGBA";
  // On Linux each write to this device fails as if the disk were full; elsewhere it may not exist.
  // A picture this small can sit in a stream's buffer, so the error may show only on flush or
  // close.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(writeFramePng("/dev/full", frame, 8, 8, 4)) << "a full disk is a failure";
  }
}

}  // namespace
}  // namespace engine::testing
