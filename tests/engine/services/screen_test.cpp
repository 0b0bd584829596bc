/*
 * Checks that the static screen size starts at 1280 by 720, takes a valid size silently, keeps the
 * old one when given a bad one, and falls back to its default on a process reset.
 */
#include <gtest/gtest.h>

#include "core/screen.h"
#include "device_fixture.h"

namespace engine {
namespace {

using ScreenTest = testing::DeviceTest;

TEST_F(ScreenTest, StartsAtTheHeadlessSize) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FLOAT_EQ(Screen::aspect(), 1280.0f / 720.0f);
}

TEST_F(ScreenTest, TakesTheSizeItIsGiven) {
  Screen::setSize(2340, 1080);
  EXPECT_EQ(Screen::width(), 2340);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ScreenTest, RefusesSizesBelowOnePixelWithOneLogLine) {
  struct Case {
    int width;
    int height;
  };
  for (Case c : {Case{0, 720}, Case{1280, 0}, Case{-5, -5}}) {
    // Emptied for each case, so the single line counted below belongs to this call alone.
    lines.clear();
    Screen::setSize(c.width, c.height);
    EXPECT_EQ(Screen::width(), 1280) << c.width << "x" << c.height;
    EXPECT_EQ(Screen::height(), 720) << c.width << "x" << c.height;
    EXPECT_EQ(lines.size(), 1u);
  }
}

TEST_F(ScreenTest, ProcessResetRestoresTheDefault) {
  Screen::setSize(800, 600);
  StaticReset::resetAll();
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
}

}  // namespace
}  // namespace engine
