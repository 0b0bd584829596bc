/*
 * Checks a slider's value rules, its notifications, its pointer handling and the rectangles that
 * display the value. The helper builds a slider with an image and connects its change event to the
 * probe, so the number of recorded calls equals the number of notifications. Values set in code
 * and values read from the pointer both pass through the same range and rounding checks here, and
 * the pointer tests run one frame per event.
 */
#include <cmath>
#include <limits>

#include "ui/slider.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::Probe;
using testing::UiFixture;

class SliderTest : public UiFixture {
 protected:
  Slider* slider(Rect rect = {100, 100, 400, 40}) {
    GameObject* object = box("slider", rect);
    object->addComponent<Image>();
    auto* widget = object->addComponent<Slider>();
    widget->onValueChanged.addListener(*probe, &Probe::withFloat);
    return widget;
  }
};

TEST_F(SliderTest, ValueIsClampedAndWholeNumberedWhenAsked) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float expected;
  };
  // Whole numbers round halves away from zero: 2.5 becomes 3 and -1.5 becomes -2. With the limits
  // given in reverse, 5 and 1, the value 3 is still accepted and 7 is cut to 5. An empty range of
  // 0..0 pins the value to 0.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -3.0f, 0.0f},
      {0, 4, true, 2.7f, 3.0f},    {0, 4, true, 2.5f, 3.0f},  {0, 4, true, 2.49f, 2.0f},
      {0, 4, true, 9.0f, 4.0f},    {0, 4, true, -0.4f, 0.0f}, {-2, 2, true, -1.5f, -2.0f},
      {5, 1, false, 3.0f, 3.0f},   {5, 1, false, 7.0f, 5.0f}, {0, 0, true, 3.0f, 0.0f},
  };
  Slider* widget = slider();
  for (const Case& c : cases) {
    // The slider is shared by all rows, so rounding is turned off and the range widened before 123
    // is set. This keeps the limits of the previous row from affecting the next one.
    widget->setWholeNumbers(false);
    widget->setMinValue(-1000);
    widget->setMaxValue(1000);
    widget->setValue(123.0f);
    widget->setMinValue(c.min);
    widget->setMaxValue(c.max);
    widget->setWholeNumbers(c.whole);
    widget->setValue(c.set);
    EXPECT_FLOAT_EQ(widget->value(), c.expected)
        << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
  }
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
  Slider* widget = slider();
  widget->setMaxValue(4);
  widget->setWholeNumbers(true);
  widget->setValue(2.2f);
  widget->setValue(1.8f);
  widget->setValue(std::numeric_limits<float>::quiet_NaN());
  widget->setValueWithoutNotify(3);
  EXPECT_EQ(probe->calls.size(), 1u) << "2.2 and 1.8 both round to 2; NaN is ignored";
  EXPECT_EQ(widget->value(), 3.0f);

  // The value was set to 3 silently, so being pulled down to 1 by the new maximum produces the
  // second call.
  widget->setMaxValue(1);
  EXPECT_EQ(widget->value(), 1.0f) << "a smaller range pulls the value in";
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(SliderTest, PressAndDragMoveTheValueWithThePointer) {
  Slider* widget = slider({100, 100, 400, 40});
  widget->setMaxValue(4);
  widget->setWholeNumbers(true);
  down({100 + 400 * 0.5f, 120});
  EXPECT_EQ(widget->value(), 2.0f);
  // The fraction 0.8 of a 0..4 range is 3.2, which rounds to 3. The y of 300 is far outside the
  // slider, yet the held press keeps control.
  move({100 + 400 * 0.8f, 300});
  EXPECT_EQ(widget->value(), 3.0f) << "the drag keeps following above the slider";
  move({1000, 120});
  EXPECT_EQ(widget->value(), 4.0f);
  up({1000, 120});
  move({100, 120});
  EXPECT_EQ(widget->value(), 4.0f) << "no press, no change";
  // One call each for reaching 2, 3 and 4; the move after the release adds none.
  EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(SliderTest, VerticalAndReversedDirectionsReadTheirAxis) {
  Slider* widget = slider({100, 100, 40, 400});
  widget->direction = Slider::Direction::BottomToTop;
  down({120, 200});
  // The press is 100 pixels above the bottom edge of a 400 pixel slider, a fraction of 0.25, which
  // the reversed direction reads as 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(widget->value(), 0.25f);
  up({120, 200});
  widget->direction = Slider::Direction::TopToBottom;
  down({120, 200});
  EXPECT_FLOAT_EQ(widget->value(), 0.75f);
  up({120, 200});
}

TEST_F(SliderTest, LockedSliderIgnoresThePointer) {
  Slider* widget = slider();
  widget->setInteractable(false);
  // On an unlocked slider this press would set (400 - 100) / 400 = 0.75.
  down({400, 120});
  move({450, 120});
  EXPECT_EQ(widget->value(), 0.0f);
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
  Slider* widget = slider();
  GameObject* fill = box("fill", {0, 0, 0, 0}, widget->gameObject());
  GameObject* handle = box("handle", {0, 0, 10, 10}, widget->gameObject());
  widget->fillRect = fill->getComponent<RectTransform>();
  widget->handleRect = handle->getComponent<RectTransform>();
  widget->setValue(0.25f);
  // The fill stretches between anchors 0 and 0.25, whereas the handle has both anchors at 0.25, so
  // it moves with the value without being stretched by it.
  EXPECT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 0.25f);
  EXPECT_EQ(fill->getComponent<RectTransform>()->anchorMin.x, 0.0f);
  EXPECT_EQ(handle->getComponent<RectTransform>()->anchorMin.x, 0.25f);
  EXPECT_EQ(handle->getComponent<RectTransform>()->anchorMax.x, 0.25f);
}

}  // namespace
}  // namespace engine
