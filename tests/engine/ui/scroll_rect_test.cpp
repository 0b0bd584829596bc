/*
 * Covers a horizontally scrolling view by setting its position directly and by pushing pointer
 * events through the fixture. A view holds a viewport, which holds wider content with two buttons,
 * and the probe records their clicks. The tests compare the content's left edge in screen pixels
 * with the normalised position, and use the click count to tell a tap from a drag.
 */
#include "ui/scroll_rect.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// A 400 x 100 view at (100, 100) on a content 1200 wide, with a button on the content at
// content x 200..280 and another at 600..680 (outside the view at position 0).
class ScrollRectTest : public UiFixture {
 protected:
  ScrollRectTest() {
    GameObject* view = box("levels", {100, 100, 400, 100});
    view->addComponent<Image>();
    scroll = view->addComponent<ScrollRect>();
    GameObject* viewport = box("viewport", {0, 0, 400, 100}, view);
    GameObject* content = box("content", {0, 0, 1200, 100}, viewport);
    scroll->viewport = viewport->getComponent<RectTransform>();
    scroll->content = content->getComponent<RectTransform>();
    near = button("level 3", {200, 10, 80, 80}, content);
    far = button("level 8", {600, 10, 80, 80}, content);
  }
  float contentLeft() const { return scroll->content->screenRect().x; }

  ScrollRect* scroll = nullptr;
  Button* near = nullptr;
  Button* far = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionPlacesTheContent) {
  // The hidden width is content minus viewport, 1200 - 400 = 800. A position p therefore puts the
  // content's left edge at 100 - 800 * p: for 0.376 that is 100 - 300.8 = -200.8. Positions
  // outside 0..1 are clamped first.
  EXPECT_EQ(scroll->hiddenWidth(), 800.0f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  const struct {
    float set, read, left;
  } cases[] = {{0.5f, 0.5f, -300.0f}, {1.0f, 1.0f, -700.0f}, {0.0f, 0.0f, 100.0f},
               {1.7f, 1.0f, -700.0f}, {-1.0f, 0.0f, 100.0f}, {0.376f, 0.376f, -200.8f}};
  for (const auto& c : cases) {
    scroll->setHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.read, 1e-5f) << c.set;
    EXPECT_NEAR(contentLeft(), c.left, 1e-3f) << c.set;
  }
}

TEST_F(ScrollRectTest, ContentNoWiderThanTheViewDoesNotMove) {
  // Content of 300 in a 400 wide viewport leaves nothing to scroll, so the position reads back as
  // 0 instead of the 0.7 that was set.
  scroll->content->sizeDelta.x = 300;
  scroll->setHorizontalNormalizedPosition(0.7f);
  EXPECT_EQ(contentLeft(), 100.0f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, TapOnAButtonInsideFiresIt) {
  tap({340, 150});
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(ScrollRectTest, DragThatBeginsOnAButtonScrollsAndDoesNotFire) {
  down({340, 150});
  move({330, 150});
  move({240, 150});
  move({140, 150});
  up({140, 150});
  EXPECT_TRUE(probe->calls.empty());
  // The finger travels 340 - 140 = 200 pixels to the left, and the first 10 pixel step counts
  // towards the scroll as well.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200.0f / 800.0f, 1e-5f)
      << "the content moved with the finger all the way";
}

TEST_F(ScrollRectTest, SmallWobbleStaysATap) {
  down({340, 150});
  move({345, 152});
  up({345, 152});
  EXPECT_EQ(probe->calls.size(), 1u);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportIsClippedForPointerAndDrawing) {
  // The button spans x 700..780 on screen, so the point lies within its rectangle but beyond the
  // viewport's right edge at 500.
  tap({740, 150});
  EXPECT_TRUE(probe->calls.empty()) << "level 8 lies outside the viewport";

  // Without this flag the clip checks would pass silently if the button were missing from the draw
  // list.
  bool sawFar = false;
  for (const UiDrawItem& item : ui->drawList()) {
    if (item.image == far->gameObject()->getComponent<Image>()) {
      sawFar = true;
      EXPECT_TRUE(item.clipped);
      EXPECT_EQ(item.clip, (Rect{100, 100, 400, 100}));
    }
    if (item.image == scroll->gameObject()->getComponent<Image>()) {
      EXPECT_FALSE(item.clipped) << "the view's own background is not clipped";
    }
  }
  EXPECT_TRUE(sawFar);

  scroll->setHorizontalNormalizedPosition(0.5f);
  // Half way, the content starts at -300, which puts the button at x 300..380 and under this
  // point.
  tap({340, 150});
  EXPECT_EQ(probe->calls.size(), 1u) << "level 8 scrolled into view";
}

}  // namespace
}  // namespace engine
