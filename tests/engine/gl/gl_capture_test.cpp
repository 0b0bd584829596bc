/*
 * Renders frames with the off-screen GL backend and checks them as raw pixels in memory and as PNG
 * files on disk. A frame has to run before captureFrame() has something to save; it reports
 * failure by returning false and filling the error text, which the tests search for the reason or
 * the path. They call runFrame() themselves, not the fixture's draw(), which insists on a 160 x 90
 * picture. Saved files are removed before their contents are checked, so a failed check leaves
 * none behind.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "gl_fixture.h"

namespace engine::testing {
namespace {

using GlCapture = GlFixture;

// Only builds the path. The process id keeps test processes running side by side apart, while
// tests within one process need different names.
std::filesystem::path scratchFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::getpid()) + ".png");
}

TEST_F(GlCapture, SavedFrameIsAPngOfTheScreenSize) {
  makeCamera("Camera");
  engine.runFrame();
  const auto path = scratchFile("capture");
  std::string error;
  ASSERT_TRUE(gl->captureFrame(path.string(), error)) << error;
  std::ifstream file(path, std::ios::binary);
  // Eight signature bytes, then four of chunk length and four of chunk type, put the width at 16
  // to 19 and the height at 20 to 23. The zeros make a short read fail the checks.
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  std::filesystem::remove(path);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  // The IHDR chunk: width and height, big-endian.
  EXPECT_EQ((header[18] << 8) | header[19], kWidth);
  EXPECT_EQ((header[22] << 8) | header[23], kHeight);
}

TEST_F(GlCapture, NothingToSaveBeforeTheFirstFrame) {
  std::string error;
  EXPECT_FALSE(gl->captureFrame(scratchFile("none").string(), error));
  EXPECT_NE(error.find("no frame"), std::string::npos);
}

TEST_F(GlCapture, UnwritablePathIsReported) {
  makeCamera("Camera");
  engine.runFrame();
  std::string error;
  EXPECT_FALSE(gl->captureFrame("/nonexistent-folder/frame.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos);
}

TEST_F(GlCapture, PictureFollowsTheScreenSize) {
  makeCamera("Camera");
  // Replaces the 160 x 90 set by the fixture, and must come before the frame that is to use it.
  Screen::setSize(64, 48);
  engine.runFrame();
  EXPECT_EQ(gl->frameWidth(), 64);
  EXPECT_EQ(gl->frameHeight(), 48);
  EXPECT_EQ(gl->readPixels().size(), std::size_t(64 * 48 * 3));
}

// The frame is read a strip of rows at a time: a height that is no whole number of strips,
// red above and blue below, must come back as RGB with every row where it was drawn, and the
// saved file holds the same rows top first.
TEST_F(GlCapture, TheFrameIsReadAsRgbWithEveryRowInItsPlace) {
  constexpr int kWide = 24;
  constexpr int kTall = 37;
  Camera* above = makeCamera("Above");
  above->setClearFlags(ClearFlags::SolidColor);
  above->setBackgroundColor(colors::kRed);
  Camera* below = makeCamera("Below", 1.0f);
  below->setClearFlags(ClearFlags::SolidColor);
  below->setBackgroundColor(colors::kBlue);
  // The higher depth draws this camera second, so its blue covers the lower half of the red.
  below->setRect({0.0f, 0.0f, 1.0f, 0.5f});
  Screen::setSize(kWide, kTall);
  engine.runFrame();
  const std::vector<std::uint8_t> frame = gl->readPixels();
  ASSERT_EQ(frame.size(), std::size_t(kWide * kTall * 3));
  // Half of 37 rows is 18.5, so the border row is taken from the camera and not worked out here.
  const int split = below->pixelHeight();
  ASSERT_GT(split, 0);
  ASSERT_LT(split, kTall);
  for (int y = 0; y < kTall; ++y) {
    for (int x = 0; x < kWide; ++x) {
      const std::uint8_t* pixel = &frame[std::size_t((y * kWide + x) * 3)];
      const bool blue = y < split;
      ASSERT_EQ(pixel[0], blue ? 0 : 255) << x << ", " << y;
      ASSERT_EQ(pixel[1], 0) << x << ", " << y;
      ASSERT_EQ(pixel[2], blue ? 255 : 0) << x << ", " << y;
    }
  }

  const auto path = scratchFile("rows");
  std::string error;
  ASSERT_TRUE(gl->captureFrame(path.string(), error)) << error;
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* saved = stbi_load(path.string().c_str(), &width, &height, &channels, 3);
  std::filesystem::remove(path);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(width, kWide);
  ASSERT_EQ(height, kTall);
  for (int y = 0; y < kTall; ++y) {
    // Row 0 of the frame is the bottom one, so the file's top row, y = 0, is compared with frame
    // row 36.
    const std::uint8_t* read = &frame[std::size_t((kTall - 1 - y) * kWide * 3)];
    EXPECT_TRUE(std::equal(read, read + kWide * 3, saved + std::size_t(y * kWide * 3)))
        << "row " << y << " from the top";
  }
  stbi_image_free(saved);
}

}  // namespace
}  // namespace engine::testing
