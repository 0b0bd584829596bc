/*
 * Checks that PictureWriter puts the pictures it is given on disk as PNG files. The tests hand in
 * RGB buffers with the bottom row first, make the writer complete its work through finish(),
 * waitForRoom() or its destructor, and then look at the files. Two of them decode the result with
 * stb_image, and one provokes a failed write to see how it is reported. The fixture gives each
 * test a folder of its own and removes it afterwards.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "render/gl/picture_writer.h"

namespace engine::testing {
namespace {

class PictureWriterTest : public ::testing::Test {
 protected:
  PictureWriterTest() {
    // Process id and test name keep tests that run at the same time in separate processes out of
    // each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("scopehunt-pictures-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files here, and those would satisfy the
    // exists() checks.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~PictureWriterTest() override { std::filesystem::remove_all(folder_); }

  // A picture whose bottom row (first, as GL gives it) is red and the rest blue.
  static std::vector<std::uint8_t> redBottomRow(int width, int height) {
    // The vector starts zeroed, so green stays 0 without being set below.
    std::vector<std::uint8_t> rgb(std::size_t(width * height * 3));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* pixel = &rgb[std::size_t((y * width + x) * 3)];
        pixel[0] = y == 0 ? 255 : 0;
        pixel[2] = y == 0 ? 0 : 255;
      }
    }
    return rgb;
  }

  std::filesystem::path folder_;
};

TEST_F(PictureWriterTest, EveryPictureHandedInIsOnDiskTopRowFirstOnceFinished) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 3;
  constexpr int kPictures = 20;
  PictureWriter writer(3);
  for (int i = 0; i < kPictures; ++i) {
    writer.write((folder_ / (std::to_string(i) + ".png")).string(), redBottomRow(kWidth, kHeight),
                 kWidth, kHeight);
  }
  writer.finish();
  EXPECT_TRUE(writer.takeFailures().empty());
  for (int i = 0; i < kPictures; ++i) {
    SCOPED_TRACE(i);
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::string path = (folder_ / (std::to_string(i) + ".png")).string();
    // Asking for 4 channels fixes the decoded layout at four bytes a pixel, so the last row of a 5
    // by 3 picture starts at 2 * 5 * 4 = 40.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const std::size_t lastRow = std::size_t((kHeight - 1) * kWidth * 4);
    EXPECT_EQ(pixels[0], 0) << "the top row is the last GL row";
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[lastRow], 255) << "the bottom row is the first GL row";
    EXPECT_EQ(pixels[lastRow + 2], 0);
    stbi_image_free(pixels);
  }
}

// A run reads its next frame only once the writer has room for it, so the picture before it
// must be on disk by then.
TEST_F(PictureWriterTest, RoomForTheNextPictureMeansTheOneBeforeIsWritten) {
  constexpr int kSide = 512;
  PictureWriter writer;
  const std::string path = (folder_ / "before.png").string();
  writer.write(path, redBottomRow(kSide, kSide), kSide, kSide);
  // finish() is not called here: the file must be complete after this wait alone, while the writer
  // is still alive.
  writer.waitForRoom();
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << path;
  EXPECT_EQ(width, kSide);
  stbi_image_free(pixels);
}

TEST_F(PictureWriterTest, AFileThatCannotBeWrittenIsReportedOnceAndTheRestAreWritten) {
  PictureWriter writer(2);
  // The parent folder is never created, so opening this file fails.
  const std::string lost = (folder_ / "no-such-folder" / "lost.png").string();
  writer.write(lost, redBottomRow(4, 4), 4, 4);
  writer.write((folder_ / "kept.png").string(), redBottomRow(4, 4), 4, 4);
  writer.finish();
  const std::vector<std::string> failures = writer.takeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find(lost), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "kept.png"));
  EXPECT_TRUE(writer.takeFailures().empty()) << "a failure is handed over once";
}

TEST_F(PictureWriterTest, PicturesStillWaitingAreWrittenBeforeTheWriterGoes) {
  {
    // The inner scope destroys the writer before the files are counted. Handing in four more than
    // kMostInFlight without finish() leaves the rest to the destructor.
    PictureWriter writer(1);
    for (int i = 0; i < int(PictureWriter::kMostInFlight) + 4; ++i) {
      writer.write((folder_ / (std::to_string(i) + ".png")).string(), redBottomRow(64, 64), 64, 64);
    }
  }
  for (int i = 0; i < int(PictureWriter::kMostInFlight) + 4; ++i) {
    EXPECT_TRUE(std::filesystem::exists(folder_ / (std::to_string(i) + ".png"))) << i;
  }
}

}  // namespace
}  // namespace engine::testing
