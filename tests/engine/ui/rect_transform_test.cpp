/*
 * Checks how rectangles are worked out from anchors, pivot, position and size, and how a canvas
 * turns its units into pixels. The tests set the fields and ask for the result straight away,
 * without running a frame. The first group works on the fixture's 1280 by 720 screen at one pixel
 * per unit; the later ones change the canvas mode, and the last joins both by laying out a
 * rectangle on a scaled canvas.
 */
#include <cmath>

#include "core/screen.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. The pivot,
// a fraction of the rectangle itself, lands on the anchor point moved by anchoredPosition. For the
// top bar the width is 1280 - 40 = 1240 and the height 0 + 60; the pivot sits at x = 640, y = 720
// - 5 = 715, so the left edge is 640 - 620 = 20 and the bottom 715 - 60 = 655.
struct LayoutCase {
  const char* what;
  vec2 anchorMin;
  vec2 anchorMax;
  vec2 pivot;
  vec2 anchoredPosition;
  vec2 sizeDelta;
  Rect expected;
};

class RectTransformLayout : public UiFixture {};

TEST_F(RectTransformLayout, ScreenRectFollowsAnchorsPivotPositionAndSize) {
  const LayoutCase cases[] = {
      {"centred default",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {590, 335, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
      {"top-right corner, pulled in",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {1170, 660, 100, 50}},
      {"fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"fills with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {10, 10, 1260, 700}},
      {"top bar stretched across",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -5},
       {-40, 60},
       {20, 655, 1240, 60}},
      {"pivot at its corner on centred anchors",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 100},
       {640, 360, 100, 100}},
  };
  for (const LayoutCase& c : cases) {
    // The canvas object has no rectangle of its own here, so the parent area is the whole screen.
    GameObject* object = engine.createObject(c.what, canvasObject->transform());
    auto* layout = object->addComponent<RectTransform>();
    layout->anchorMin = c.anchorMin;
    layout->anchorMax = c.anchorMax;
    layout->pivot = c.pivot;
    layout->anchoredPosition = c.anchoredPosition;
    layout->sizeDelta = c.sizeDelta;
    EXPECT_EQ(layout->screenRect(), c.expected) << c.what;
  }
}

TEST_F(RectTransformLayout, ChildrenLayOutInTheirParentAndScaleAboutItsPivot) {
  GameObject* panel = box("panel", {100, 100, 200, 200});
  GameObject* child = box("child", {10, 10, 20, 20}, panel);
  EXPECT_EQ(child->getComponent<RectTransform>()->screenRect(), (Rect{110, 110, 20, 20}));

  // Scaling keeps the pivot in place, so the panel grows up and to the right from (100, 100). The
  // child's offset doubles with it: 100 + 2 * 10 = 120, and its size goes from 20 to 40.
  panel->transform()->setLocalScale(vec3(2.0f, 2.0f, 1.0f));
  EXPECT_EQ(panel->getComponent<RectTransform>()->screenRect(), (Rect{100, 100, 400, 400}))
      << "the panel's pivot is its bottom-left corner";
  EXPECT_EQ(child->getComponent<RectTransform>()->screenRect(), (Rect{120, 120, 40, 40}));
  EXPECT_EQ(child->getComponent<RectTransform>()->pixelsPerUnit(UiSystem::screenSize()),
            vec2(2.0f));
  // The child has no scale of its own, so its units and its parent's units are equally large.
  EXPECT_EQ(child->getComponent<RectTransform>()->parentPixelsPerUnit(UiSystem::screenSize()),
            vec2(2.0f));
}

TEST_F(RectTransformLayout, ObjectsWithoutARectInBetweenLayOutNothing) {
  GameObject* group = engine.createObject("group", canvasObject->transform());
  // The group has only a plain transform, so the box is measured from the canvas as if the group
  // were not there.
  GameObject* inner = box("inner", {5, 5, 10, 10}, group);
  EXPECT_EQ(inner->getComponent<RectTransform>()->screenRect(), (Rect{5, 5, 10, 10}));
}

// The expected factors follow from a 1280 by 720 reference. Matching blends the two ratios by
// powers: for 1280 by 1440 they are 1 and 2, and halfway gives the square root of 2, not 1.5.
// Fitting takes the smaller ratio, so 960 by 720 gives 0.75. With a turned reference of 720 by
// 1280, a 768 by 1024 screen gives the smaller of 1.067 and 0.8.
struct ScaleCase {
  const char* what;
  Canvas::ScaleMode mode;
  float factor;
  float match;
  int screenWidth;
  int screenHeight;
  float expected;
  // The reference turns with the screen.
  bool turns = false;
};

TEST_F(RectTransformLayout, CanvasScaleFollowsItsMode) {
  const ScaleCase cases[] = {
      {"constant size", Canvas::ScaleMode::ConstantPixelSize, 1.0f, 0.0f, 2560, 1440, 1.0f},
      {"constant size, factor 2", Canvas::ScaleMode::ConstantPixelSize, 2.0f, 0.0f, 640, 360, 2.0f},
      {"twice the reference", Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.3f, 2560, 1440, 2.0f},
      {"taller, matching width", Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, 1280, 1440,
       1.0f},
      {"taller, matching height", Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f, 1280, 1440,
       2.0f},
      {"taller, halfway", Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, 1280, 1440,
       std::sqrt(2.0f)},
      {"phone landscape, matching height", Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f, 2340,
       1080, 1.5f},
      {"shorter side, landscape 4:3", Canvas::ScaleMode::ScaleWithShorterSide, 1.0f, 0.0f, 1024,
       768, 768.0f / 720.0f},
      {"shorter side, portrait", Canvas::ScaleMode::ScaleWithShorterSide, 1.0f, 1.0f, 720, 1280,
       1.0f},
      {"shorter side, phone", Canvas::ScaleMode::ScaleWithShorterSide, 1.0f, 0.5f, 2340, 1080,
       1.5f},
      {"fit, phone", Canvas::ScaleMode::FitReference, 1.0f, 0.0f, 2340, 1080, 1.5f},
      {"fit, landscape 4:3", Canvas::ScaleMode::FitReference, 1.0f, 1.0f, 960, 720, 0.75f},
      {"fit, portrait", Canvas::ScaleMode::FitReference, 1.0f, 1.0f, 720, 1280, 0.5625f},
      {"fit turned, portrait", Canvas::ScaleMode::FitReference, 1.0f, 1.0f, 720, 1280, 1.0f, true},
      {"fit turned, portrait 3:4", Canvas::ScaleMode::FitReference, 1.0f, 1.0f, 768, 1024, 0.8f,
       true},
      {"fit turned, landscape", Canvas::ScaleMode::FitReference, 1.0f, 1.0f, 2340, 1080, 1.5f,
       true},
  };
  for (const ScaleCase& c : cases) {
    // All cases share one canvas, so each sets every field and nothing carries over from the case
    // before.
    canvas->scaleMode = c.mode;
    canvas->scaleFactor = c.factor;
    canvas->matchWidthOrHeight = c.match;
    canvas->referenceTurnsWithScreen = c.turns;
    // The size is passed in, so the screen itself is left alone.
    EXPECT_NEAR(canvas->scale(vec2(c.screenWidth, c.screenHeight)), c.expected, 1e-5f) << c.what;
  }
}

TEST_F(RectTransformLayout, ScaledCanvasMapsUnitsToPixels) {
  canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->matchWidthOrHeight = 1.0f;
  Screen::setSize(2560, 1440);
  GameObject* object = engine.createObject("centred", canvasObject->transform());
  auto* layout = object->addComponent<RectTransform>();
  layout->sizeDelta = {100, 50};
  // The scale is 1440 / 720 = 2, so 100 by 50 units become 200 by 100 pixels around the centre
  // (1280, 720), which puts the corner at (1180, 670).
  EXPECT_EQ(layout->screenRect(), (Rect{1180, 670, 200, 100}));
  EXPECT_EQ(layout->size(UiSystem::screenSize()), vec2(100, 50)) << "size stays in canvas units";
}

}  // namespace
}  // namespace engine
