/*
 * Renders a frame off screen through GlFixture, saves it with captureFrame and checks the file's
 * own bytes, then checks the two refusals: no frame drawn yet, and a path that can't be written.
 * Both must return false and explain themselves in the error string.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace engine::testing {
namespace {

using GlCapture = GlFixture;

std::filesystem::path scratchFile(const std::string& name) {
  // The process id keeps test processes running side by side from writing to the same file.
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
  // Zero-filled, so a file too short to hold the header fails the checks below.
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  std::filesystem::remove(path);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  // The IHDR chunk: width and height, big-endian.
  EXPECT_EQ((header[18] << 8) | header[19], kWidth);
  // Only the low two bytes of each four-byte size are read, enough up to 65535.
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
  Screen::setSize(64, 48);
  // Not draw(), which asserts a 160 x 90 picture.
  engine.runFrame();
  EXPECT_EQ(gl->frameWidth(), 64);
  EXPECT_EQ(gl->frameHeight(), 48);
  EXPECT_EQ(gl->readPixels().size(), std::size_t(64 * 48 * 4));
}

}  // namespace
}  // namespace engine::testing
