/*
 * Walks the start scene from the privacy question to the main menu and checks what is stored on
 * the way. The stored answer decides whether a start asks first or goes straight to the splash,
 * and the menu follows five seconds of game time after Continue or after such a start. A further
 * case checks the quality level chosen from the device's memory, which has to be set before the
 * scene opens.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/Ads_Loading.h"
#include "menus/MenuData.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "services/device_settings.h"
#include "services/link_opener.h"
#include "state/PrefKeys.h"

namespace game::testing {
namespace {

class StartSceneTest : public MenuTest {};

TEST_F(StartSceneTest, FirstStartAsksAndLoadsNothingUntilContinue) {
  open("Start");
  EXPECT_TRUE(shown("Consent1"));
  EXPECT_FALSE(shown("Consent2"));
  EXPECT_FALSE(shown("Splash"));
  // Eight seconds is longer than the five-second load delay, so a countdown that began without an
  // answer would show up here.
  runSeconds(8.0);
  EXPECT_EQ(activeScene(), "Start");

  ASSERT_TRUE(tap("AcceptButton"));
  // The answer is stored on Accept already, before Continue is pressed.
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::PrivacyAccepted), 1);
  EXPECT_TRUE(shown("Splash"));
  EXPECT_TRUE(shown("Consent2"));
  EXPECT_FALSE(shown("Consent1"));

  ASSERT_TRUE(tap("ContinueButton"));
  EXPECT_FALSE(shown("Consent2"));
  EXPECT_TRUE(shown("Splash"));
  runSeconds(4.9);
  EXPECT_EQ(activeScene(), "Start");
  runSeconds(0.2);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(StartSceneTest, StoredAnswerDecidesWhatTheNextStartShows) {
  struct Case {
    const char* name;
    bool changeOfMind;
    bool asks;
  };
  for (const Case& c :
       {Case{"accepted", false, false}, Case{"declined after accepting", true, true}}) {
    SCOPED_TRACE(c.name);
    // Without this, the answer accepted in the first round would hide the question that the second
    // round has to tap.
    engine::Prefs::deleteAll();
    open("Start");
    ASSERT_TRUE(tap("AcceptButton"));
    if (c.changeOfMind) {
      ASSERT_TRUE(tap("ChangeAnswerButton"));
      EXPECT_EQ(engine::Prefs::getInt(PrefKeys::PrivacyAccepted), 0);
      EXPECT_TRUE(shown("Consent1"));
      EXPECT_FALSE(shown("Consent2"));
    }
    // The next start of the game.
    open("Start");
    EXPECT_EQ(shown("Consent1"), c.asks);
    EXPECT_EQ(shown("Splash"), !c.asks);
    // No button is tapped after this start: a stored yes loads the menu between 4.9 and 5.1 s,
    // while a withdrawn one stays put for the same time.
    runSeconds(4.9);
    EXPECT_EQ(activeScene(), "Start");
    runSeconds(0.2);
    EXPECT_EQ(activeScene(), c.asks ? "Start" : "MainMenu");
  }
}

TEST_F(StartSceneTest, TwoContinuePressesLoadTheMenuFiveSecondsAfterTheFirst) {
  open("Start");
  ASSERT_TRUE(tap("AcceptButton"));
  ASSERT_TRUE(tap("ContinueButton"));
  const double first = engine->time().gameTime;
  // The panel is gone after the first press; the second press reaches the operation itself.
  runSeconds(1.0);
  // This comes one second in; if it restarted the countdown, the menu would appear after about 6
  // s, outside the 5.0 ± 0.05 checked below.
  engine->find("StartController")->getComponent<Ads_Loading>()->NextScene();
  while (activeScene() == "Start") engine->runFrame();
  EXPECT_NEAR(engine->time().gameTime - first, 5.0, 0.05);
  engine->runFrames(400);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(StartSceneTest, PrivacyLinkIsRecordedNotLaunchedHeadless) {
  // The record is shared by the whole program, so it is emptied first for the count of one to
  // hold.
  engine::LinkOpener::clearRecorded();
  open("Start");
  ASSERT_TRUE(tap("PrivacyPolicyButton"));
  ASSERT_EQ(engine::LinkOpener::recorded().size(), 1u);
  EXPECT_EQ(engine::LinkOpener::recorded()[0], MenuData::get().privacyPolicyUrl);
}

TEST_F(StartSceneTest, FirstStartPicksTheQualityFromTheMemory) {
  struct Case {
    int memoryMb;
    int settings;
    int quality;
    int graphics;
    int talvo;
  };
  // -1: left as it was.
  const Case cases[] = {{1500, 0, 0, 1, 0}, {1501, 0, 0, 1, 1},   {1999, 0, 0, 1, 1},
                        {2000, 0, 0, 1, 1}, {2001, 0, 1, 2, 1},   {3600, 0, 1, 2, 1},
                        {3601, 0, 2, 3, 1}, {5600, 0, 2, 3, 1},   {5601, 0, 3, 4, 1},
                        {8000, 0, 3, 4, 1}, {1200, 1, -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMb);
    engine::Prefs::deleteAll();
    engine::Prefs::setInt(PrefKeys::Settings, c.settings);
    // A known level is set beforehand, so that the row marked -1 can show it was left at 2.
    engine::QualitySettings::setQualityLevel(2);
    engine::DeviceSettings settings = engine::DeviceSettings::current();
    settings.memoryMb = c.memoryMb;
    engine::DeviceSettings::apply(settings);
    open("Start");
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), c.quality < 0 ? 2 : c.quality);
    // Presence is checked apart from the value, so a key that was never written can't pass for a
    // stored 0.
    EXPECT_EQ(engine::Prefs::hasKey(PrefKeys::Graphics), c.graphics >= 0);
    EXPECT_EQ(engine::Prefs::hasKey(PrefKeys::TalvoAds), c.talvo >= 0);
    if (c.graphics >= 0) {
      EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Graphics), c.graphics);
      EXPECT_EQ(engine::Prefs::getInt(PrefKeys::TalvoAds), c.talvo);
    }
  }
}

}  // namespace
}  // namespace game::testing
