/*
 * Checks how pointer drags over a DragArea turn into the "Mouse X" and "Mouse Y" axes. Each test
 * pushes pointer events into the input system and runs frames; a reader component records both
 * axes once a frame, and the expectations compare those records. The event has to be pushed before
 * its frame runs, as the helper does, for the drag to show in that frame's record. A button over
 * one corner of the area lets the tests tell where a press began from where the pointer went
 * later.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/screen.h"
#include "core/statics.h"
#include "input/input.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/drag_area.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace engine {
namespace {

// Reads the axes in its per-frame step, as a camera rig does.
class AxisReader : public Behaviour {
  ENGINE_COMPONENT(AxisReader)
  std::vector<vec2> seen;

 protected:
  // One entry is added per frame, so an index into seen is the number of the frame, counted from
  // 0.
  void update() override { seen.push_back({Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")}); }
};

// A full-screen drag area with a fire button in its lower-right corner drawn above it.
class DragAreaTest : public ::testing::Test {
 protected:
  DragAreaTest() {
    StaticReset::resetAll();
    UiSystem::of(engine);
    input = &InputSystem::of(engine);
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* area = engine.createObject("look area", canvas->transform());
    area->addComponent<RectTransform>()->stretch();
    drag = area->addComponent<DragArea>();
    // Made after the area under the same canvas, so it lies on top and takes the presses in its
    // corner.
    GameObject* fire = engine.createObject("fire", canvas->transform());
    fire->addComponent<RectTransform>()->place({1, 0}, {-20, 20}, {100, 100});
    fire->addComponent<Image>();
    fire->addComponent<Button>();
    reader = engine.createObject("rig")->addComponent<AxisReader>();
  }

  void frame(InputEvent event) {
    input->push(event);
    engine.runFrame();
  }

  // The pointers below refer to objects made through this engine; the fixture doesn't delete them.
  Engine engine;
  InputSystem* input = nullptr;
  DragArea* drag = nullptr;
  AxisReader* reader = nullptr;
};

TEST_F(DragAreaTest, DragGivesThatFramesDeltaOnly) {
  frame(InputEvent::pointerDown({400, 300}));
  frame(InputEvent::pointerMove({436, 282}));
  // This frame gets no event, which shows that the delta isn't carried over from the one before.
  engine.runFrame();
  frame(InputEvent::pointerMove({436, 282}));
  frame(InputEvent::pointerUp({436, 282}));
  // 720 pixels of screen height make 50 units: 36 px right is 2.5, 18 px down is -1.25.
  ASSERT_EQ(reader->seen.size(), 5u);
  EXPECT_EQ(reader->seen[0], vec2(0.0f)) << "a press alone moves nothing";
  EXPECT_FLOAT_EQ(reader->seen[1].x, 2.5f);
  EXPECT_FLOAT_EQ(reader->seen[1].y, -1.25f);
  EXPECT_EQ(reader->seen[2], vec2(0.0f)) << "the next frame without movement reads zero";
  EXPECT_EQ(reader->seen[3], vec2(0.0f)) << "a move to the same place reads zero";
  EXPECT_EQ(reader->seen[4], vec2(0.0f));
}

// The steps of 10, 20 and 6 px sum to 36 px, and 36 / 720 * 50 = 2.5. The release brings the last
// 6 px itself, with no move event before it.
TEST_F(DragAreaTest, SeveralMovesInOneFrameAddUp) {
  frame(InputEvent::pointerDown({400, 300}));
  input->push(InputEvent::pointerMove({410, 300}));
  input->push(InputEvent::pointerMove({430, 300}));
  input->push(InputEvent::pointerUp({436, 300}));
  engine.runFrame();
  EXPECT_FLOAT_EQ(reader->seen.back().x, 2.5f) << "including the last bit up to the release";
}

// At twice the height it takes twice the pixels: 72 / 1440 * 50 is again 2.5.
TEST_F(DragAreaTest, UnitFollowsScreenHeightNotPixels) {
  Screen::setSize(2560, 1440);
  frame(InputEvent::pointerDown({800, 600}));
  frame(InputEvent::pointerMove({872, 600}));
  EXPECT_FLOAT_EQ(reader->seen.back().x, 2.5f);
}

TEST_F(DragAreaTest, DragThatBeginsOnAButtonFeedsNothing) {
  // This point is on the button. The later moves leave it for the open area, yet the whole drag
  // must stay silent.
  frame(InputEvent::pointerDown({1200, 60}));
  frame(InputEvent::pointerMove({900, 300}));
  frame(InputEvent::pointerMove({600, 300}));
  frame(InputEvent::pointerUp({600, 300}));
  for (const vec2& value : reader->seen) EXPECT_EQ(value, vec2(0.0f));
}

TEST_F(DragAreaTest, DragKeepsFeedingWhenItCrossesAButtonAndStopsWhenTheAreaGoes) {
  // This press lands left of the button, on the area, and the next move ends on the button.
  frame(InputEvent::pointerDown({1000, 60}));
  frame(InputEvent::pointerMove({1200, 60}));
  EXPECT_GT(reader->seen.back().x, 0.0f) << "the press belongs to the area, wherever it goes";
  // The pointer is still down here. The reader sits on another object, so it goes on recording and
  // sees the axis drop to zero.
  drag->gameObject()->setActive(false);
  frame(InputEvent::pointerMove({1100, 60}));
  EXPECT_EQ(reader->seen.back(), vec2(0.0f));
}

TEST_F(DragAreaTest, NothingFeedsTheAxesWithoutADragArea) {
  // Disabling the component alone leaves its object active in the canvas. With it enabled, the 100
  // px move would read about 6.9.
  drag->setEnabled(false);
  frame(InputEvent::pointerDown({400, 300}));
  frame(InputEvent::pointerMove({500, 300}));
  EXPECT_EQ(reader->seen.back(), vec2(0.0f));
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f) << "an axis nothing feeds reads zero";
}

}  // namespace
}  // namespace engine
