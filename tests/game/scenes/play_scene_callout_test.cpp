/*
 * Calls the callout operations of the HUD on the loaded play scene and checks the words, the
 * amounts paid, when the labels hide and what reaches the save. Each test starts past the briefing
 * with the interface already at hand. Behind the interface stands AttemptRecord, shared by the
 * whole attempt: a purse that adds up coins and a gate per zone that a paid callout closes. A test
 * that wants the same zone to count again has to reopen the gates first.
 */
#include <cstdint>
#include <string>

#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "play_fixture.h"
#include "prefs/prefs.h"
#include "state/PrefKeys.h"
#include "ui/text.h"

namespace game {
namespace {

// Shot callouts of the play scene as the scene builder makes them.
class CalloutTest : public PlayFixture {
 protected:
  void SetUp() override {
    play(10);
    tap("OkButton");
    gui_ = GamePlay_GUI_Handler::instance.get();
    // A fatal failure in SetUp keeps the test body from running, so gui() can dereference the
    // pointer unchecked.
    ASSERT_NE(gui_, nullptr);
  }
  GamePlay_GUI_Handler& gui() { return *gui_; }
  // The words a player reads on a callout object; "<no label>" when it has none.
  static std::string labelOf(const engine::Ref<engine::GameObject>& object) {
    // Placeholder words instead of a null access: a missing object or label then fails the
    // comparison with a readable value.
    if (!object) return "<no object>";
    const auto* label = object->getComponent<engine::Text>();
    return label ? label->text() : "<no label>";
  }
  bool shown() {
    return gui().hitText->activeInHierarchy() && gui().ScoreText->activeInHierarchy();
  }
  // Not the opposite of shown(): with just one label on, both return false. It reads the labels'
  // own switches, so an inactive parent does not pass for a hidden label.
  bool hidden() { return !gui().hitText->activeSelf() && !gui().ScoreText->activeSelf(); }

  GamePlay_GUI_Handler* gui_ = nullptr;
};

TEST_F(CalloutTest, EachZoneShowsItsWordsAndAmountAndPaysOncePerShot) {
  struct Case {
    void (GamePlay_GUI_Handler::*op)();
    Zone zone;
    std::int32_t Purse::*counter;
    const char* name;
    const char* amount;
    std::int32_t coins;
  };
  using G = GamePlay_GUI_Handler;
  // Head and brain pay into the same counter, which is why every case begins a new level: without
  // that the brain case would start from the 200 the head case left.
  const Case cases[] = {
      {&G::HeadShotScore, Zone::Head, &Purse::BrainCash, "HEAD SHOT", "$100", 100},
      {&G::BrainShotScore, Zone::Brain, &Purse::BrainCash, "BRAIN SHOT", "$200", 200},
      {&G::HeartShotScore, Zone::Heart, &Purse::HeartCash, "HEART SHOT", "$100", 100},
      {&G::LungsShotScore, Zone::Lungs, &Purse::LungsCash, "LUNGS SHOT", "$150", 150},
      {&G::BodyShotScore, Zone::Body, &Purse::bodyCash, "BODY SHOT", "$50", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the labels of the case before, so that shown() can only be true through this callout.
    gui().text_off();
    AttemptRecord::beginLevel();
    ASSERT_TRUE(AttemptRecord::zoneOpen(c.zone));

    (gui().*c.op)();
    EXPECT_TRUE(shown());
    EXPECT_EQ(labelOf(gui().hitText), c.name);
    EXPECT_EQ(labelOf(gui().ScoreText), c.amount);
    EXPECT_EQ(AttemptRecord::purse().*c.counter, c.coins);
    EXPECT_FALSE(AttemptRecord::zoneOpen(c.zone));

    // The same zone reported again by another part of the same shot.
    gui().text_off();
    (gui().*c.op)();
    EXPECT_EQ(AttemptRecord::purse().*c.counter, c.coins) << "pays once per shot";
    EXPECT_TRUE(hidden()) << "shows once per shot";
    // The total equals the one counter, so nothing went into the others.
    EXPECT_EQ(AttemptRecord::purse().coins(), c.coins) << "touches no other counter";

    // The next shot reopens the gates.
    AttemptRecord::reopenZones();
    (gui().*c.op)();
    // Reopening the gates keeps the purse: a second brain shot brings 200 to 400.
    EXPECT_EQ(AttemptRecord::purse().*c.counter, 2 * c.coins);
  }
}

// The coins a hunt has earned are on the HUD from the frame after each callout: the same
// number the win pays (its bonus aside).
TEST_F(CalloutTest, TheHudShowsTheAttemptsCoins) {
  ASSERT_TRUE(gui().CoinsText);
  EXPECT_TRUE(gui().CoinsText->gameObject()->activeInHierarchy());
  EXPECT_EQ(gui().CoinsText->text(), "$0");
  gui().BrainShotScore();
  gui().LungsShotScore();
  engine_->runFrame();
  // 200 for the brain plus 150 for the lungs; the later brain shot adds 200 more, giving $550.
  EXPECT_EQ(gui().CoinsText->text(), "$350");
  AttemptRecord::reopenZones();
  gui().BrainShotScore();
  engine_->runFrame();
  EXPECT_EQ(gui().CoinsText->text(), "$550");
}

TEST_F(CalloutTest, LabelsHideTwoAndAHalfGameSecondsAfterTheFirstCallout) {
  gui().HeadShotScore();
  runGameSeconds(1.5);
  // A different zone from the first, as a second head shot would meet a closed gate.
  gui().BodyShotScore();
  EXPECT_EQ(labelOf(gui().hitText), "BODY SHOT") << "a later callout replaces the texts";
  runGameSeconds(0.9);
  EXPECT_TRUE(shown());
  // 1.5 + 0.9 = 2.4 s still shows, 2.6 s does not. A hide restarted by the second callout would
  // come only at 4.0 s.
  runGameSeconds(0.2);
  EXPECT_TRUE(hidden()) << "the first callout's hide is not put off by the second";
}

TEST_F(CalloutTest, LabelsHideExactlyOneHundredAndFiftyFramesAfterTheyShow) {
  // 2.5 s on the 1/60 s clock, whichever frame the callout came in.
  for (int offset = 0; offset < 4; ++offset) {
    SCOPED_TRACE(offset);
    engine_->runFrames(offset);
    AttemptRecord::reopenZones();
    gui().HeadShotScore();
    int frames = 0;
    // The cap of 200 turns labels that stay on into a failed count rather than an endless loop.
    while (shown() && frames < 200) {
      engine_->runFrame();
      ++frames;
    }
    EXPECT_EQ(frames, 150);
  }
}

TEST_F(CalloutTest, HitTextOffHidesTheLabelsLater) {
  gui().hitText->setActive(true);
  gui().ScoreText->setActive(true);
  // The labels were switched on by hand, so the hide can come only from this call.
  gui().hitText_Off();
  runGameSeconds(2.4);
  EXPECT_TRUE(shown());
  runGameSeconds(0.2);
  EXPECT_TRUE(hidden());
}

TEST_F(CalloutTest, CalloutsOfAFailedAttemptAreShownButNeverPaid) {
  engine::Prefs::setInt(PrefKeys::Coins, 40);
  gui().BrainShotScore();
  gui().LungsShotScore();
  EXPECT_TRUE(shown());
  gui().Level_Failed();
  tap("HOMEButton");
  engine_->runFrame();
  // The 350 of the two callouts must not reach the save, even after leaving through HOME.
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 40);
}

}  // namespace
}  // namespace game
