/*
 * Checks the frame-rate readout at three points: the text for a given frame length, the smoothing
 * behind it, and the label on the overlay. The smoothing tests change the clock or the time scale,
 * run frames and read deltaTime, which moves a tenth of the way to the current frame length each
 * frame. The label test resizes the screen, runs one frame and compares the overlay.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/screen.h"
#include "hud/fpsDisplay.h"
#include "panels_fixture.h"
#include "ui/overlay.h"

namespace game {
namespace {

class FpsDisplayTest : public testing::PanelsFixture {
 protected:
  fpsDisplay* display() { return engine.createObject("fps")->addComponent<fpsDisplay>(); }
};

TEST(FpsDisplayReadout, MillisecondsWithOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Both numbers round to the nearest: 0.0173 s is 57.8 frames per second, shown as 58, and 2 s is
  // 0.5, shown as 1 rather than 0.
  const Case cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},  {1.0f / 30.0f, "33.3 ms (30 fps)"},
      {1.0f / 120.0f, "8.3 ms (120 fps)"}, {0.0125f, "12.5 ms (80 fps)"},
      {0.1f, "100.0 ms (10 fps)"},         {0.0173f, "17.3 ms (58 fps)"},
      {2.0f, "2000.0 ms (1 fps)"},
  };
  for (const Case& c : cases) EXPECT_EQ(fpsDisplay::readout(c.seconds), c.text) << c.seconds;
}

TEST_F(FpsDisplayTest, SmoothingClosesATenthOfTheGapEachFrame) {
  engine.setClock(std::make_unique<engine::FixedClock>(1.0 / 30.0));
  fpsDisplay* fps = display();
  engine.runFrame();
  EXPECT_NEAR(fps->deltaTime, 0.1f / 30.0f, 1e-7f) << "starts from 0";
  // With the first frame, 0.9^201 of the gap is left, far below the tolerance.
  engine.runFrames(200);
  EXPECT_NEAR(fps->deltaTime, 1.0f / 30.0f, 1e-6f);
  EXPECT_EQ(fpsDisplay::readout(fps->deltaTime), "33.3 ms (30 fps)");

  engine.setClock(std::make_unique<engine::FixedClock>(1.0 / 60.0));
  float gap = 1.0f / 30.0f - 1.0f / 60.0f;
  for (int frame = 0; frame < 5; ++frame) {
    engine.runFrame();
    gap *= 0.9f;
    EXPECT_NEAR(fps->deltaTime - 1.0f / 60.0f, gap, 1e-6f) << "frame " << frame;
  }
}

TEST_F(FpsDisplayTest, ReadoutFollowsTheTimeScale) {
  fpsDisplay* fps = display();
  engine::Time::setTimeScale(0.5f);
  // A scaled frame lasts 1/120 s here, so half speed doubles the rate shown.
  engine.runFrames(300);
  EXPECT_EQ(fpsDisplay::readout(fps->deltaTime), "8.3 ms (120 fps)");
}

TEST_F(FpsDisplayTest, DrawsOneWhiteLabelAlongTheTopOfTheScreen) {
  struct Case {
    int width;
    int height;
    float labelHeight;  // 2h / 100, whole pixels
    int fontSize;       // 2h / 20, whole pixels
  };
  // Fractions are dropped: a height of 555 gives 1110 / 100 = 11 and 1110 / 20 = 55, while 49
  // gives 98 / 100 = 0, and the label is still expected in the list.
  const Case cases[] = {{1280, 720, 14.0f, 72}, {1000, 555, 11.0f, 55}, {640, 49, 0.0f, 4}};
  fpsDisplay* fps = display();
  for (const Case& c : cases) {
    engine::Screen::setSize(c.width, c.height);
    engine.runFrame();
    const auto& labels = engine::Overlay::labels();
    ASSERT_EQ(labels.size(), 1u);
    const engine::OverlayLabel& label = labels[0];
    EXPECT_EQ(label.rect, (engine::Rect{0.0f, 0.0f, float(c.width), c.labelHeight}));
    EXPECT_EQ(label.style.fontSize, c.fontSize);
    EXPECT_EQ(label.style.alignment, engine::TextAlignment::UpperLeft);
    EXPECT_EQ(label.style.color, (engine::vec4{1.0f, 1.0f, 1.0f, 1.0f}));
    // The frame time, then the automatic render scale (full while nothing lowered it).
    EXPECT_EQ(label.text, fpsDisplay::readout(fps->deltaTime) + ", scale 100%");
  }
}

}  // namespace
}  // namespace game
