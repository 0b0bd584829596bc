/*
 * Draws interface elements over a black background and judges them by the pixels they leave.
 * SetUp() adds a camera and a canvas to the engine of the base fixture; box() and image() then
 * hang elements on that canvas or on a given parent. A test changes the components, calls draw()
 * to run a frame and refresh the stored pixels, and reads them through at(), centre() or
 * litInsideAndOutside(). These readers see the last draw() only, so a changed component shows
 * after another draw(). Pixel rows count from the bottom, so the top of the screen has the high y
 * values.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render/quality_settings.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/overlay.h"
#include "ui/rect_transform.h"
#include "ui/scroll_rect.h"
#include "ui/text.h"

namespace engine::testing {
namespace {

// A black camera under one canvas of one pixel per unit.
class GlInterface : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // A skip in the base SetUp() only returns from that function, so without this check the set-up
    // would go on here with no GL backend.
    if (IsSkipped()) return;
    Camera* camera = makeCamera("Camera");
    camera->setClearFlags(ClearFlags::SolidColor);
    camera->setBackgroundColor(colors::kBlack);
    canvasObject = engine.createObject("Canvas");
    canvasObject->addComponent<Canvas>();
  }

  // The rectangle is given relative to the parent's lower left corner, or the canvas's when no
  // parent is named: a child at x -40 in a box at x 40 starts at screen x 0.
  GameObject* box(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    GameObject* object = engine.createObject(name, (parent ? parent : canvasObject)->transform());
    object->addComponent<RectTransform>()->place(vec2(0.0f), rect.min(), rect.size());
    return object;
  }

  // Returns the component, so that a test can go on to set its sprite or fill before drawing.
  Image* image(Rect rect, Color color, GameObject* parent = nullptr) {
    auto* made = box("Image", rect, parent)->addComponent<Image>();
    made->color = color;
    return made;
  }

  // Pixels brighter than half inside a rectangle, and outside it.
  std::pair<int, int> litInsideAndOutside(Rect rect) const {
    // Reads the stored picture, so draw() has to come first. A pixel is placed by its centre:
    // column 10 is tested at x 10.5, which keeps the rectangle's edges from being ambiguous.
    int inside = 0;
    int outside = 0;
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        if (at(x, y).brightness() < 128) continue;
        (rect.contains({float(x) + 0.5f, float(y) + 0.5f}) ? inside : outside) += 1;
      }
    }
    return {inside, outside};
  }

  // Null until SetUp() has run; the parent box() uses when it gets none.
  GameObject* canvasObject = nullptr;
};

TEST_F(GlInterface, DarkFullScreenImageDarkensTheWholeScreen) {
  GameObject* light = engine.createObject("Sky camera");
  auto* sky = light->addComponent<Camera>();
  // The higher depth draws this camera's sky over the black picture. Without it the screen would
  // be dark even if the image were missing.
  sky->setDepth(1.0f);
  image({0, 0, float(kWidth), float(kHeight)}, {0.02f, 0.02f, 0.02f, 1.0f});
  draw();
  for (int x = 0; x < kWidth; x += 7) {
    for (int y = 0; y < kHeight; y += 7) EXPECT_LT(at(x, y).brightness(), 10) << x << "," << y;
  }
}

TEST_F(GlInterface, InterfaceStaysSharpAtAReducedRenderScale) {
  QualitySettings::setQualityLevel(0);
  // A column one pixel wide shows scaling at once: enlarged from a smaller picture, it would
  // spread into columns 99 and 101 or lose brightness.
  image({100, 0, 1, float(kHeight)}, colors::kWhite);
  draw();
  EXPECT_EQ(at(99, kHeight / 2).r, 0);
  EXPECT_EQ(at(100, kHeight / 2).r, 255);
  EXPECT_EQ(at(101, kHeight / 2).r, 0);
}

TEST_F(GlInterface, HalfTransparentImageBlendsWithThePicture) {
  image({0, 0, float(kWidth), float(kHeight)}, {1.0f, 1.0f, 1.0f, 0.5f});
  draw();
  // Half of white over black is 127.5; the margin leaves room for rounding.
  EXPECT_NEAR(centre().r, 128, 3);
}

TEST_F(GlInterface, TextDrawsLetterPixelsInsideItsRectangle) {
  const Rect rect{10, 30, 140, 40};
  auto* label = box("Label", rect)->addComponent<Text>();
  label->setText("HUNT 42");
  label->fontSize = 24;
  label->alignment = TextAlignment::MiddleCenter;
  draw();
  const auto [inside, outside] = litInsideAndOutside(rect);
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
}

// White letters on snow-white ground vanish; an outlined label keeps a dark rim round them.
TEST_F(GlInterface, AnOutlinedLabelReadsOnAWhiteGround) {
  const Rect rect{10, 30, 140, 40};
  image({0, 0, float(kWidth), float(kHeight)}, Color{1, 1, 1, 1});
  auto* label = box("Label", rect)->addComponent<Text>();
  label->setText("120 M");
  label->fontSize = 24;
  label->alignment = TextAlignment::MiddleCenter;
  // Counts within columns 10 to 149 and rows 30 to 69 of the last picture, so it has to be called
  // again after each draw().
  const auto darkInside = [&] {
    int dark = 0;
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
      for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
        dark += at(x, y).brightness() < 128;
    }
    return dark;
  };
  draw();
  EXPECT_EQ(darkInside(), 0) << "plain white letters do not show";
  label->outline = 1.5f;
  draw();
  EXPECT_GT(darkInside(), 40);
  // Row 85 lies above the label's rectangle, which ends at row 70.
  EXPECT_GT(at(kWidth / 2, kHeight - 5).brightness(), 240) << "the ground elsewhere stays white";
}

TEST_F(GlInterface, TextAlignmentMovesTheLetters) {
  const Rect rect{0, 0, float(kWidth), float(kHeight)};
  auto* label = box("Label", rect)->addComponent<Text>();
  label->setText("A");
  label->fontSize = 20;
  label->alignment = TextAlignment::UpperLeft;
  draw();
  // The upper left 30 x 30 corner covers rows 60 to 89. Checking it again after the move shows
  // that the letter has left it.
  EXPECT_GT(litInsideAndOutside({0, kHeight - 30.0f, 30, 30}).first, 10);
  label->alignment = TextAlignment::LowerRight;
  draw();
  EXPECT_EQ(litInsideAndOutside({0, kHeight - 30.0f, 30, 30}).first, 0);
  EXPECT_GT(litInsideAndOutside({kWidth - 30.0f, 0, 30, 30}).first, 10);
}

TEST_F(GlInterface, LongTextWrapsOntoMoreLines) {
  const Rect rect{0, 0, 60, float(kHeight)};
  auto* label = box("Label", rect)->addComponent<Text>();
  label->setText("one two three four");
  label->fontSize = 14;
  draw();
  // Wrapped lines reach well below the first line's height.
  EXPECT_GT(litInsideAndOutside({0, 0, 60, kHeight - 22.0f}).first, 10);
  // Lit pixels to the right of x 60 would mean that a line ran on past the rectangle.
  EXPECT_EQ(litInsideAndOutside(rect).second, 0);
}

TEST_F(GlInterface, HorizontalFillShowsOnlyItsAmountFromTheOrigin) {
  Image* bar = image({0, 0, float(kWidth), float(kHeight)}, colors::kWhite);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // Half of 160 columns fills 0 to 79 from the left, so the sample at 40 is lit and the one at 120
  // is not. The right origin swaps them.
  bar->setFillAmount(0.5f);
  draw();
  EXPECT_EQ(at(kWidth / 4, kHeight / 2).r, 255);
  EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).r, 0);
  bar->fillOrigin = Image::FillOrigin::Right;
  draw();
  EXPECT_EQ(at(kWidth / 4, kHeight / 2).r, 0);
  EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).r, 255);
}

TEST_F(GlInterface, RadialFillSweepsClockwiseFromTheTop) {
  Image* dial = image({0, 0, float(kWidth), float(kHeight)}, colors::kWhite);
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::FillOrigin::Top;
  // A quarter turn clockwise from the top covers just the upper right quadrant. The samples sit in
  // the middle of the four quadrants, well away from the sweep's edges.
  dial->setFillAmount(0.25f);
  draw();
  const int right = kWidth * 3 / 4;
  const int left = kWidth / 4;
  const int upper = kHeight * 3 / 4;
  const int lower = kHeight / 4;
  EXPECT_EQ(at(right, upper).r, 255);
  EXPECT_EQ(at(right, lower).r, 0);
  EXPECT_EQ(at(left, upper).r, 0);
  EXPECT_EQ(at(left, lower).r, 0);
  // Three quarters add the lower right and then the lower left; the upper left would be filled
  // last.
  dial->setFillAmount(0.75f);
  draw();
  EXPECT_EQ(at(right, lower).r, 255);
  EXPECT_EQ(at(left, lower).r, 255);
  EXPECT_EQ(at(left, upper).r, 0);
}

TEST_F(GlInterface, EmptyFillDrawsNothing) {
  Image* bar = image({0, 0, float(kWidth), float(kHeight)}, colors::kWhite);
  bar->type = Image::Type::Filled;
  bar->setFillAmount(0.0f);
  draw();
  EXPECT_EQ(litInsideAndOutside({0, 0, float(kWidth), float(kHeight)}).first, 0);
}

TEST_F(GlInterface, BuiltInSpritesDrawTheirShapes) {
  // Spans 40 to 120 across and 5 to 85 up, so its centre is (80, 45) and a circle inside it has
  // radius 40.
  const Rect square{40, 5, 80, 80};
  Image* picture = image(square, colors::kWhite);
  const int cx = 80;
  const int cy = 45;
  picture->sprite = "dot";
  draw();
  EXPECT_EQ(at(cx, cy).r, 255);
  EXPECT_EQ(at(cx + 38, cy).r, 255);
  // About 51 pixels from the centre, so inside the square but outside the circle.
  EXPECT_EQ(at(44, 9).r, 0);
  picture->sprite = "ring";
  draw();
  EXPECT_EQ(at(cx, cy).r, 0);
  EXPECT_EQ(at(cx + 36, cy).r, 255);
  EXPECT_EQ(at(44, 9).r, 0);
  picture->sprite = "star";
  draw();
  EXPECT_EQ(at(cx, cy).r, 255);
  EXPECT_EQ(at(cx, cy + 36).r, 255);
  // The star points up: 36 pixels above the centre lies in its tip, while the same distance below
  // falls in the gap between the lower points.
  EXPECT_EQ(at(cx, cy - 36).r, 0);
  picture->sprite = "button";
  draw();
  EXPECT_EQ(at(cx, cy).r, 255);
  EXPECT_EQ(at(cx, 7).r, 255);
  // One pixel in from the corner is dark while the middle of the bottom edge is lit, so the
  // corners are rounded.
  EXPECT_EQ(at(41, 6).r, 0);
}

TEST_F(GlInterface, RadialFillCutsARingSprite) {
  Image* gauge = image({40, 5, 80, 80}, colors::kWhite);
  gauge->sprite = "ring";
  gauge->type = Image::Type::Filled;
  gauge->fillMethod = Image::FillMethod::Radial360;
  gauge->fillOrigin = Image::FillOrigin::Top;
  // Half a turn from the top covers the right side. Both samples lie 36 pixels from the centre, on
  // the ring's band, so the left one is dark because of the fill and not the hole.
  gauge->setFillAmount(0.5f);
  draw();
  EXPECT_EQ(at(80 + 36, 45).r, 255);
  EXPECT_EQ(at(80 - 36, 45).r, 0);
}

TEST_F(GlInterface, LockedButtonIsDrawnWithItsDisabledTint) {
  GameObject* object = box("Button", {0, 0, float(kWidth), float(kHeight)});
  object->addComponent<Image>()->color = colors::kWhite;
  auto* button = object->addComponent<Button>();
  button->disabledTint = {0.5f, 0.5f, 0.5f, 1.0f};
  // Drawn unlocked first, to show that the disabled tint is not applied all the time.
  draw();
  EXPECT_EQ(centre().r, 255);
  button->setInteractable(false);
  draw();
  // The tint multiplies the image's white: 0.5 of 255 is 127.5.
  EXPECT_NEAR(centre().r, 128, 2);
}

TEST_F(GlInterface, PressedButtonIsDrawnWithItsPressedTint) {
  GameObject* object = box("Button", {0, 0, float(kWidth), float(kHeight)});
  object->addComponent<Image>()->color = colors::kWhite;
  auto* button = object->addComponent<Button>();
  button->pressedTint = {0.25f, 0.25f, 0.25f, 1.0f};
  // Queued before draw() so that its frame takes the press in. No release follows, so the button
  // is still held when it is drawn.
  InputSystem::of(engine).push(InputEvent::pointerDown({80, 45}));
  draw();
  EXPECT_NEAR(centre().r, 64, 2);
}

TEST_F(GlInterface, ScrollViewClipsItsContent) {
  GameObject* view = box("View", {40, 0, 80, float(kHeight)});
  auto* scroll = view->addComponent<ScrollRect>();
  // Lands on screen columns 0 to 159, wider than the view's 40 to 119. Unclipped, the samples at
  // 10 and 150 would be white.
  GameObject* content = box("Content", {-40, 0, 160, float(kHeight)}, view);
  scroll->content = content->getComponent<RectTransform>();
  image({0, 0, 160, float(kHeight)}, colors::kWhite, content);
  draw();
  EXPECT_EQ(at(kWidth / 2, kHeight / 2).r, 255);
  EXPECT_EQ(at(10, kHeight / 2).r, 0);
  EXPECT_EQ(at(kWidth - 10, kHeight / 2).r, 0);
}

// Draws one overlay label every frame.
class LabelMaker : public Behaviour {
  ENGINE_COMPONENT(LabelMaker)
 protected:
  void onOverlay() override {
    LabelStyle style;
    style.fontSize = 20;
    // Overlay rectangles count y downwards from the top, so this one covers picture rows 60 to 89.
    Overlay::label({0, 0, 80, 30}, "FPS 60", style);
  }
};

TEST_F(GlInterface, OverlayLabelsAreDrawnFromTheTopLeft) {
  engine.createObject("Maker")->addComponent<LabelMaker>();
  // draw() runs a second frame, and only that one's picture is checked.
  engine.runFrame();
  draw();
  EXPECT_GT(litInsideAndOutside({0, kHeight - 30.0f, 80, 30}).first, 20);
  EXPECT_EQ(litInsideAndOutside({0, kHeight - 30.0f, 80, 30}).second, 0);
}

}  // namespace
}  // namespace engine::testing
