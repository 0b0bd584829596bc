/*
 * Tests the hit callouts of the play interface: the pair of labels shown for a hit zone, the coins
 * each zone adds, and the delayed hiding of the labels. Each test starts on level 10 with the
 * objective already acknowledged, then calls the handler's score operations directly. A gate flag
 * per zone allows one payment until it is set to true again, while the coins gather in counters on
 * the handler.
 */
#include <cstdint>
#include <string>

#include "gui_fixture.h"
#include "prefs/prefs.h"
#include "state/pref_keys.h"
#include "ui/text.h"

namespace game::testing {
namespace {

class CalloutTest : public GuiTest {
 protected:
  void SetUp() override {
    startLevel(10);
    tap(scene.ok);
  }
  std::string labelOf(const engine::Ref<engine::GameObject>& object) {
    return object->getComponent<engine::Text>()->text();
  }
  // Both helpers look at both labels, so if just one label is active neither shown() nor hidden()
  // is true and either check fails.
  bool shown() { return gui().hitText->activeSelf() && gui().ScoreText->activeSelf(); }
  bool hidden() { return !gui().hitText->activeSelf() && !gui().ScoreText->activeSelf(); }
};

TEST_F(CalloutTest, EachZonePaysAndShowsOncePerShot) {
  // Pointers to members let one loop drive the five zones: the operation to call, the flag that
  // gates it and the counter it pays into.
  struct Case {
    void (GamePlay_GUI_Handler::*op)();
    bool GamePlay_GUI_Handler::*gate;
    std::int32_t GamePlay_GUI_Handler::*counter;
    const char* zone;
    const char* amount;
    std::int32_t coins;
  };
  using G = GamePlay_GUI_Handler;
  const Case cases[] = {
      {&G::HeadShotScore, &G::OneTimeCheck_HeadShot, &G::BrainCash, "HEAD SHOT", "$100", 100},
      {&G::BrainShotScore, &G::OneTimeCheck_brainShot, &G::BrainCash, "BRAIN SHOT", "$200", 200},
      {&G::HeartShotScore, &G::OneTimeCheck_heartShot, &G::HeartCash, "HEART SHOT", "$100", 100},
      {&G::LungsShotScore, &G::OneTimeCheck_lungShot, &G::LungsCash, "LUNGS SHOT", "$150", 150},
      {&G::BodyShotScore, &G::OneTimeCheck_bodyShot, &G::bodyCash, "BODY SHOT", "$50", 50},
  };
  for (const Case& c : cases) {
    gui().text_off();
    // Counters are cleared for each row because head and brain pay into the same one. After the
    // head row it holds 200, and the brain row would otherwise read 400 where 200 is expected.
    gui().BrainCash = gui().HeartCash = gui().LungsCash = gui().bodyCash = 0;
    ASSERT_TRUE(gui().*c.gate) << c.zone;

    (gui().*c.op)();
    EXPECT_TRUE(shown()) << c.zone;
    EXPECT_EQ(labelOf(gui().hitText), c.zone);
    EXPECT_EQ(labelOf(gui().ScoreText), c.amount);
    EXPECT_EQ(gui().*c.counter, c.coins);
    // Paying closes the gate, which is what makes the repeated call below do nothing.
    EXPECT_FALSE(gui().*c.gate);

    // The same zone reported again by another part of the same shot.
    gui().text_off();
    (gui().*c.op)();
    EXPECT_EQ(gui().*c.counter, c.coins) << c.zone << " pays once per shot";
    EXPECT_TRUE(hidden()) << c.zone << " shows once per shot";
    // The sum over all four counters equals this zone's coins only if the others stayed at zero.
    const std::int32_t total = gui().BrainCash + gui().HeartCash + gui().LungsCash + gui().bodyCash;
    EXPECT_EQ(total, c.coins) << c.zone << " touches no other counter";

    // The next shot reopens the gates.
    gui().*c.gate = true;
    (gui().*c.op)();
    // The reopened gate pays a second time on top of the first, for example 100 + 100 = 200 for
    // the head.
    EXPECT_EQ(gui().*c.counter, 2 * c.coins) << c.zone;
  }
}

TEST_F(CalloutTest, LabelsHideTwoAndAHalfGameSecondsAfterTheFirstCallout) {
  gui().HeadShotScore();
  runGameSeconds(1.5);
  gui().BodyShotScore();
  EXPECT_EQ(labelOf(gui().hitText), "BODY SHOT") << "a later callout replaces the texts";
  // Now 1.5 + 0.9 = 2.4 s after the first callout, just before the labels hide.
  runGameSeconds(0.9);
  EXPECT_TRUE(shown());
  // At 2.6 s the first callout's delay has run out. Had the second callout restarted it, the
  // labels would stay until 1.5 + 2.5 = 4 s.
  runGameSeconds(0.2);
  EXPECT_TRUE(hidden()) << "the first callout's hide is not put off by the second";
}

TEST_F(CalloutTest, HitTextOffHidesTheLabelsLater) {
  gui().hitText->setActive(true);
  gui().ScoreText->setActive(true);
  gui().hitText_Off();
  // The two waits bracket the 2.5 s delay: still shown at 2.4 s, hidden at 2.6 s.
  runGameSeconds(2.4);
  EXPECT_TRUE(shown());
  runGameSeconds(0.2);
  EXPECT_TRUE(hidden());
}

TEST_F(CalloutTest, CalloutsOfAFailedAttemptAreShownButNeverPaid) {
  engine::Prefs::setInt(PrefKeys::Coins, 40);
  // Brain and lungs add 200 and 150 to the attempt's counters; if they were paid out, the balance
  // would end at 390 and not at 40.
  gui().BrainShotScore();
  gui().LungsShotScore();
  EXPECT_TRUE(shown());
  gui().Level_Failed();
  tap(scene.failHome);
  engine.runFrame();
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 40);
}

}  // namespace
}  // namespace game::testing
