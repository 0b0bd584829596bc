/*
 * Runs a component that draws one label per overlay pass and checks the list the UI keeps of them.
 * The list holds the labels of the latest frame only, and it empties even when nothing draws any
 * more.
 */
#include <fmt/format.h>

#include "core/screen.h"
#include "ui/overlay.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// Draws a frame-time read-out every overlay pass, the way a diagnostic overlay does.
class ReadOut : public Behaviour {
  ENGINE_COMPONENT(ReadOut)
  int passes = 0;

 protected:
  void onOverlay() override {
    ++passes;
    const vec2 screen = Overlay::screenSize();
    const int height = int(screen.y);
    LabelStyle style;
    // Whole-number arithmetic: at a height of 1080 the font size is 2160 / 20 = 108, and the
    // label's height below is 2160 / 100 = 21, with the fraction dropped.
    style.fontSize = 2 * height / 20;
    Overlay::label({0, 0, screen.x, float(2 * height / 100)}, fmt::format("pass {}", passes),
                   style);
  }
};

class OverlayTest : public UiFixture {};

TEST_F(OverlayTest, LabelsOfAFrameAreCollectedAndClearedByTheNext) {
  Screen::setSize(1920, 1080);
  auto* readOut = engine.createObject("fps")->addComponent<ReadOut>();
  engine.runFrame();
  ASSERT_EQ(ui->overlayLabels().size(), 1u);
  const OverlayLabel& label = ui->overlayLabels()[0];
  EXPECT_EQ(label.text, "pass 1");
  EXPECT_EQ(label.rect, (Rect{0, 0, 1920, 21}));
  EXPECT_EQ(label.style.fontSize, 108);
  EXPECT_EQ(label.style.alignment, TextAlignment::UpperLeft);
  // Flipped to a bottom-left origin, the lower edge is 1080 - 0 - 21 = 1059.
  EXPECT_EQ(label.bottomLeftRect(1080), (Rect{0, 1059, 1920, 21})) << "top-left origin";

  engine.runFrame();
  ASSERT_EQ(Overlay::labels().size(), 1u) << "the list does not grow frame after frame";
  EXPECT_EQ(Overlay::labels()[0].text, "pass 2");

  readOut->setEnabled(false);
  engine.runFrame();
  EXPECT_TRUE(ui->overlayLabels().empty());
}

}  // namespace
}  // namespace engine
