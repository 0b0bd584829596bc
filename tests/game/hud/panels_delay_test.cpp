/*
 * Checks two panels that fill a bar over TimeDelay seconds and then hide themselves, one on scaled
 * time and one on real time. Both go through the same tests: makeDelayPanel() reduces either
 * component to a DelayPanel of plain pointers, and build() picks the type. Activating the panel
 * starts the bar, running frames fills it, and the tests watch the fill amount, the check flag and
 * whether the object is still active.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "hud/panelDelay.h"
#include "hud/panelDelayUNSCALE.h"
#include "panels_fixture.h"
#include "ui/image.h"

namespace game {
namespace {

// One delay panel under test, whichever clock it runs on.
struct DelayPanel {
  // Nothing here is owned, and the last two pointers lead into the component itself, so they are
  // valid only as long as the object exists.
  engine::GameObject* object = nullptr;
  engine::Image* bar = nullptr;
  float* timeDelay = nullptr;
  bool* check = nullptr;
};

// The two components need no common base for this, just members of the same names.
template <class T>
DelayPanel makeDelayPanel(engine::GameObject* object, engine::Image* bar) {
  auto* delay = object->addComponent<T>();
  delay->Bar = bar;
  delay->TimeDelay = 2.0f;
  return {object, bar, &delay->TimeDelay, &delay->check};
}

struct ClockCase {
  const char* what;
  bool realTime;
  float timeScale;
  // For the 2 s delay this is 2 / timeScale on the scaled clock, so 0.001 gives 2000 s, and a flat
  // 2 s on the real one.
  double hiddenAfterReal;  // seconds of real time until the panel hides
};
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.what;
}

class DelayPanelTest : public testing::PanelsFixture {
 protected:
  // A hidden panel with a bar filling over 2 s, on the clock of the case.
  DelayPanel build(bool realTime) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject* object = box("DelayPanel", {0, 0, 1280, 720});
    auto* bar = box("Bar", {100, 100, 1080, 20}, object)->addComponent<engine::Image>();
    bar->type = engine::Image::Type::Filled;
    DelayPanel panel = realTime ? makeDelayPanel<panelDelayUNSCALE>(object, bar)
                                : makeDelayPanel<panelDelay>(object, bar);
    // Hidden before the build scope closes, so the countdown begins with the test's own
    // setActive(true).
    object->setActive(false);
    return panel;
  }
};

class DelayPanelClock : public DelayPanelTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DelayPanelClock, BarFillsOnItsClockAndThePanelHidesWhenFull) {
  const ClockCase c = GetParam();
  DelayPanel panel = build(c.realTime);
  engine::Time::setTimeScale(c.timeScale);
  panel.object->setActive(true);
  const double shownAt = engine::Time::realtimeSinceStartup();
  // Read before any frame: activation has already emptied the bar and cleared the flag.
  EXPECT_FLOAT_EQ(panel.bar->fillAmount(), 0.0f);
  EXPECT_FALSE(*panel.check);

  // Halfway catches a bar on the wrong clock: at half speed, a bar on real time would already be
  // full after 2 s.
  runUntilReal(shownAt, c.hiddenAfterReal / 2.0);
  EXPECT_NEAR(panel.bar->fillAmount(), 0.5f, 0.01f) << c.what;
  EXPECT_TRUE(panel.object->activeSelf());

  // Float sums drift by about a tenth of a percent over the slowest bars.
  while (panel.object->activeSelf() &&
         engine::Time::realtimeSinceStartup() < shownAt + c.hiddenAfterReal * 1.01) {
    engine.runFrame();
  }
  EXPECT_FALSE(panel.object->activeSelf()) << c.what;
  // The first term allows for rounding that grows with the number of frames, the second for the
  // frame in which the panel hides: 10 s in 2000 s, but only about 0.035 s in 2 s.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup() - shownAt, c.hiddenAfterReal,
              c.hiddenAfterReal * 0.005 + 1.5 / 60.0)
      << c.what;
  EXPECT_TRUE(*panel.check);
  // Hiding leaves the bar full; it is emptied by the next showing.
  EXPECT_FLOAT_EQ(panel.bar->fillAmount(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, DelayPanelClock,
                         ::testing::Values(ClockCase{"scaled at normal speed", false, 1.0f, 2.0},
                                           ClockCase{"scaled in the briefing", false, 0.5f, 4.0},
                                           ClockCase{"scaled while paused", false, 0.001f, 2000.0},
                                           ClockCase{"real at normal speed", true, 1.0f, 2.0},
                                           ClockCase{"real while paused", true, 0.001f, 2.0},
                                           ClockCase{"real after a failure", true, 0.0001f, 2.0}));

TEST_F(DelayPanelTest, EveryShowingStartsTheBarAgain) {
  for (bool realTime : {false, true}) {
    DelayPanel panel = build(realTime);
    panel.object->setActive(true);
    // At 60 frames a second this is 2.5 s, enough for the 2 s bar to fill and the panel to hide.
    engine.runFrames(150);
    ASSERT_FALSE(panel.object->activeSelf());
    panel.object->setActive(true);
    EXPECT_FALSE(*panel.check);
    EXPECT_FLOAT_EQ(panel.bar->fillAmount(), 0.0f);
    // One second into a 2 s bar. Time carried over from the first showing would push the fill past
    // a half.
    engine.runFrames(60);
    EXPECT_NEAR(panel.bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(panel.object->activeSelf());
  }
}

TEST_F(DelayPanelTest, NoDelayFillsTheBarInTheFirstFrame) {
  for (bool realTime : {false, true}) {
    // Zero and negative delays cannot serve as a divisor for the fill, yet both have to count as
    // already elapsed.
    for (float delay : {0.0f, -1.0f}) {
      DelayPanel panel = build(realTime);
      *panel.timeDelay = delay;
      // The delay is replaced while the panel is still hidden, so the activation here already
      // works with the new value.
      panel.object->setActive(true);
      engine.runFrame();
      EXPECT_FALSE(panel.object->activeSelf()) << "delay " << delay;
      EXPECT_TRUE(*panel.check);
    }
  }
}

}  // namespace
}  // namespace game
