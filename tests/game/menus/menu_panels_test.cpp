#include <string>

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "menu_fixture.h"
#include "menus/DailyRewards.h"
#include "menus/MM_Script.h"
#include "menus/SettingPanel.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "state/PrefKeys.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace game::testing {
namespace {

class MenuPanelsTest : public MenuTest {};

TEST_F(MenuPanelsTest, DailyRewardOpensByItselfOncePerDay) {
  engine::Prefs::deleteKey(DailyRewards::kLastClaimKey);
  engine::Prefs::setInt(PrefKeys::Coins, 250);
  open("MainMenu");
  ASSERT_TRUE(shown("DailyRewardPanel"));
  ASSERT_TRUE(tap("ClaimButton"));
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 500);
  // The balance behind the panel counts the claim at once.
  EXPECT_EQ(object("Cash")->getComponent<engine::Text>()->text(), "500");
  EXPECT_FALSE(interactive("ClaimButton"));
  EXPECT_TRUE(object("Day1")->transform()->find("Claimed")->gameObject()->activeSelf());
  ASSERT_TRUE(tap("DailyCloseButton"));
  EXPECT_FALSE(shown("DailyRewardPanel"));

  // Later the same day: the menu opens without it, and the button shows it claimed.
  open("MainMenu");
  EXPECT_FALSE(shown("DailyRewardPanel"));
  ASSERT_TRUE(tap("DailyButton"));
  EXPECT_TRUE(shown("DailyRewardPanel"));
  EXPECT_EQ(object("Status")->getComponent<engine::Text>()->text(), "COME BACK TOMORROW");
  EXPECT_FALSE(tap("ClaimButton"));
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins), 500);
}

TEST_F(MenuPanelsTest, AnUnclaimedRewardOpensByItselfOnlyOnTheDaysFirstMainMenuVisit) {
  // Yesterday's reward was claimed; today's waits.
  engine::Prefs::setInt(DailyRewards::kLastClaimKey, kToday - 1);
  // A hunt straight after the start scene: NEXT opens the level list, with no panel over it.
  MM_Script::NextLevel = true;
  open("MainMenu");
  ASSERT_TRUE(shown("Mode1Levels"));
  EXPECT_FALSE(shown("DailyRewardPanel"));
  // Back to the main menu (by the mode choice): the day's first visit brings it up.
  ASSERT_TRUE(tap("BackMain"));
  ASSERT_TRUE(tap("BackMain"));
  engine->runFrame();
  ASSERT_TRUE(shown("MainMenuPanel"));
  EXPECT_TRUE(shown("DailyRewardPanel"));
  ASSERT_TRUE(tap("DailyCloseButton"));

  // Unclaimed, later visits the same day leave it closed, after a level and at a new start.
  for (const bool afterLevel : {true, false}) {
    MM_Script::NextLevel = afterLevel;
    open("MainMenu");
    if (afterLevel) {
      ASSERT_TRUE(tap("BackMain"));
      ASSERT_TRUE(tap("BackMain"));
    }
    engine->runFrames(2);
    EXPECT_FALSE(shown("DailyRewardPanel")) << afterLevel;
  }
  // The button still opens it, and the claim is there to take.
  ASSERT_TRUE(tap("DailyButton"));
  EXPECT_TRUE(shown("DailyRewardPanel"));
  EXPECT_TRUE(interactive("ClaimButton"));
  ASSERT_TRUE(tap("DailyCloseButton"));

  // The next day it opens by itself again, even on a main menu left up over midnight.
  DailyRewards::clock = [] { return kToday + 1; };
  engine->runFrame();
  EXPECT_TRUE(shown("DailyRewardPanel"));
}

TEST_F(MenuPanelsTest, SettingsSetTheQualityAndMuteTheSound) {
  open("MainMenu");
  ASSERT_TRUE(tap("SettingsButton"));
  ASSERT_TRUE(shown("SettingsPanel"));
  // A press at 90 % of the slider is 2.7, which is quality level 2.
  engine::GameObject* track = object("QualitySlider");
  const engine::Rect area = track->getComponent<engine::RectTransform>()->screenRect();
  const engine::vec2 at{area.x + area.width * 0.9f, area.y + area.height * 0.5f};
  auto& input = engine::InputSystem::of(*engine);
  input.push(engine::InputEvent::pointerDown(at));
  input.push(engine::InputEvent::pointerUp(at));
  engine->runFrame();
  EXPECT_NEAR(track->getComponent<engine::Slider>()->value(), 2.7f, 0.01f);
  EXPECT_EQ(engine::QualitySettings::qualityLevel(), 2);
  EXPECT_FALSE(engine::Prefs::hasKey(PrefKeys::Graphics)) << "nothing is stored";

  ASSERT_TRUE(tap("SoundToggle"));
  EXPECT_TRUE(SettingPanel::issound);
  EXPECT_TRUE(engine::Audio::paused());
  ASSERT_TRUE(tap("SoundToggle"));
  EXPECT_FALSE(SettingPanel::issound);
  EXPECT_FALSE(engine::Audio::paused());
  ASSERT_TRUE(tap("MusicToggle"));
  EXPECT_TRUE(SettingPanel::ismusic);
  ASSERT_TRUE(tap("SettingsCloseButton"));
  EXPECT_FALSE(shown("SettingsPanel"));
}

}  // namespace
}  // namespace game::testing
