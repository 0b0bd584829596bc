/*
 * Checks how a panel slides in when its object is switched on, and how it leaves and returns
 * through CloseWindow and OpenWindow. The tests build the panel switched off, because activation
 * is what throws it one screen away; each frame then closes a fixed share of the gap to the rest
 * position. Position is read from the rectangle's anchoredPosition, and delays are timed on the
 * real clock while the panel itself counts scaled time.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "hud/UI_SlideIn.h"
#include "panels_fixture.h"

namespace game {
namespace {

using SlideType = UI_SlideIn::SlideType;

// A panel resting at (100, 50) on the 1280x720 screen, built hidden.
class SlideInTest : public testing::PanelsFixture {
 protected:
  // The object is switched off while the build scope is still open, so the caller's show() is the
  // first showing, and fields such as wait and time can still be set before it.
  UI_SlideIn* panel(SlideType type, float smooth = 0.5f) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject* object = box("Panel", {0, 0, 400, 300});
    // Points at the panel built last, which is the one shown() and secondsUntilMoved() read.
    rect = object->getComponent<engine::RectTransform>();
    rect->anchoredPosition = rest;
    auto* slide = object->addComponent<UI_SlideIn>();
    slide->slideType = type;
    slide->smooth = smooth;
    object->setActive(false);
    return slide;
  }
  void show(UI_SlideIn* slide) { slide->gameObject()->setActive(true); }
  void hide(UI_SlideIn* slide) { slide->gameObject()->setActive(false); }
  engine::vec2 shown() const { return rect->anchoredPosition; }
  // Runs frames until the panel leaves its rest position (at most `limit` seconds of real
  // time) and returns how long that took.
  double secondsUntilMoved(double limit) {
    const double from = engine::Time::realtimeSinceStartup();
    // The comparison is exact, so the first frame with any movement ends the wait. A panel that
    // never moves returns about `limit`, which the callers' expected times rule out.
    while (shown() == rest && engine::Time::realtimeSinceStartup() < from + limit) {
      engine.runFrame();
    }
    return engine::Time::realtimeSinceStartup() - from;
  }

  const engine::vec2 rest{100.0f, 50.0f};
  engine::RectTransform* rect = nullptr;
};

struct EdgeCase {
  SlideType type;
  engine::vec2 offset;  // where the panel starts, from its rest position
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  // Indexed by the enumerator's value, so the names must follow the order of SlideType.
  static const char* const names[] = {"FromBottom", "FromTop", "FromLeft", "FromRight"};
  *os << names[int(c.type)];
}

class SlideInFromEachEdge : public SlideInTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SlideInFromEachEdge, EveryShowingStartsOneScreenAwayAndGlidesBack) {
  const EdgeCase c = GetParam();
  UI_SlideIn* slide = panel(c.type);
  // Repeated showings prove that the rest position survives a throw: if the thrown position were
  // taken as the new rest, the second showing would start two screens away.
  for (int showing = 0; showing < 3; ++showing) {
    show(slide);
    // Read before any frame runs, so the throw has to happen during activation itself. From the
    // bottom, y starts at 50 - 720 = -670 and is 50 - 360 = -310 after one frame.
    EXPECT_NEAR(shown().x, rest.x + c.offset.x, 0.01f) << "showing " << showing;
    EXPECT_NEAR(shown().y, rest.y + c.offset.y, 0.01f) << "showing " << showing;
    engine.runFrame();
    // smooth 0.5 is half of the smooth-step curve: half the gap per frame.
    EXPECT_NEAR(shown().x, rest.x + c.offset.x * 0.5f, 0.01f);
    EXPECT_NEAR(shown().y, rest.y + c.offset.y * 0.5f, 0.01f);
    engine.runFrames(60);
    EXPECT_NEAR(shown().x, rest.x, 0.01f);
    EXPECT_NEAR(shown().y, rest.y, 0.01f);
    hide(slide);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, SlideInFromEachEdge,
                         ::testing::Values(EdgeCase{SlideType::FromBottom, {0.0f, -720.0f}},
                                           EdgeCase{SlideType::FromTop, {0.0f, 720.0f}},
                                           EdgeCase{SlideType::FromLeft, {-1280.0f, 0.0f}},
                                           EdgeCase{SlideType::FromRight, {1280.0f, 0.0f}}));

TEST_F(SlideInTest, EachFrameClosesTheSameShareOfTheGapAtAnyTimeScale) {
  struct Case {
    float smooth;
    float timeScale;
    float share;  // of the remaining gap closed per frame: 3s^2 - 2s^3
  };
  // A smooth of 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Values outside 0 to 1 are clamped
  // first: 2 closes the whole gap in one frame, and -1 leaves the panel where it was thrown.
  const Case cases[] = {
      {0.5f, 1.0f, 0.5f},   {0.25f, 1.0f, 0.15625f}, {0.25f, 0.001f, 0.15625f},
      {0.8f, 0.5f, 0.896f}, {2.0f, 1.0f, 1.0f},      {-1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    UI_SlideIn* slide = panel(SlideType::FromBottom, c.smooth);
    engine::Time::setTimeScale(c.timeScale);
    show(slide);
    float gap = -720.0f;
    for (int frame = 0; frame < 4; ++frame) {
      engine.runFrame();
      gap *= 1.0f - c.share;
      EXPECT_NEAR(shown().y, rest.y + gap, 0.01f) << "smooth " << c.smooth << " frame " << frame;
      EXPECT_FLOAT_EQ(shown().x, rest.x) << "a vertical slide leaves x alone";
    }
    engine.destroy(slide->gameObject());
    engine.runFrame();
  }
}

TEST_F(SlideInTest, WaitingPanelRestsUntilItsDelayOfScaledTime) {
  UI_SlideIn* slide = panel(SlideType::FromTop);
  slide->wait = true;
  slide->time = 1.0f;
  engine::Time::setTimeScale(0.5f);
  show(slide);
  // Movement is only seen at the end of a frame, hence the tolerance of one frame.
  EXPECT_NEAR(secondsUntilMoved(5.0), 2.0, 1.0 / 60.0 + 1e-6)
      << "1 s of scaled time is 2 s of real time at 0.5";
  // The frame that throws the panel does not glide it yet, so the full offset is still visible.
  EXPECT_NEAR(shown().y, rest.y + 720.0f, 0.01f) << "thrown off the top edge";
  engine.runFrames(60);
  EXPECT_NEAR(shown().y, rest.y, 0.01f);
}

TEST_F(SlideInTest, HidingAWaitingPanelDropsItsPendingSlide) {
  UI_SlideIn* slide = panel(SlideType::FromBottom);
  slide->wait = true;
  slide->time = 1.0f;
  show(slide);
  runUntilReal(engine::Time::realtimeSinceStartup(), 0.5);
  hide(slide);
  show(slide);
  // The first delay would have run out 0.5 s into this second showing, so a full second shows that
  // only the new delay counts.
  EXPECT_NEAR(secondsUntilMoved(5.0), 1.0, 1.0 / 60.0 + 1e-6)
      << "the first showing's delay has lapsed with it";
  EXPECT_NEAR(shown().y, rest.y - 720.0f, 0.01f) << "thrown once, by the second showing";
}

TEST_F(SlideInTest, ClosedVerticalPanelLeavesUpwardsAndComesBackWhenShownAgain) {
  UI_SlideIn* slide = panel(SlideType::FromBottom);
  show(slide);
  engine.runFrames(60);
  slide->CloseWindow();
  engine.runFrames(60);
  // The target is an absolute 900, not 900 above the rest position, which would be 950.
  EXPECT_NEAR(shown().y, 1.25f * 720.0f, 0.01f) << "out of view above the screen";

  hide(slide);
  show(slide);
  engine.runFrames(60);
  EXPECT_NEAR(shown().y, rest.y, 0.01f) << "the rest position is where it opens again";

  // This time the panel stays active, so OpenWindow alone has to bring it back.
  slide->CloseWindow();
  engine.runFrames(60);
  slide->OpenWindow();
  engine.runFrames(60);
  EXPECT_NEAR(shown().y, rest.y, 0.01f) << "opening from a control brings it back too";
}

TEST_F(SlideInTest, ClosingASidewaysPanelLeavesItInPlace) {
  UI_SlideIn* slide = panel(SlideType::FromLeft);
  show(slide);
  engine.runFrames(60);
  const engine::vec2 before = shown();
  slide->CloseWindow();
  engine.runFrames(60);
  // The glide has already settled, so an exact comparison holds unless CloseWindow moves the
  // panel.
  EXPECT_EQ(shown(), before);
}

TEST_F(SlideInTest, PanelWithoutRectangleStillRuns) {
  // Created without box(), so it has no RectTransform and rectObject stays null through start,
  // frames and both window calls.
  engine::GameObject* object = engine.createObject("Bare");
  auto* slide = object->addComponent<UI_SlideIn>();
  engine.runFrames(3);
  slide->OpenWindow();
  slide->CloseWindow();
  engine.runFrames(3);
  EXPECT_FALSE(slide->rectObject);
}

}  // namespace
}  // namespace game
