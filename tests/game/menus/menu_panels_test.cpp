#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "audio/audio_source.h"
#include "camera/WidthFit.h"
#include "content/GameData.h"
#include "menu_fixture.h"
#include "menus/DailyRewards.h"
#include "menus/MM_Script.h"
#include "menus/SettingPanel.h"
#include "menus/Shine.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "state/PrefKeys.h"
#include "ui/image.h"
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
  // Day one of the scene's calendar pays 250, on top of the 250 set above.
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
  // tap() returns false for a button that takes no presses, so the claim cannot be made twice and
  // the balance stays at 500.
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

  // Each row says what plays now, and the menus' music follows its row.
  const auto state = [this](const char* toggle) {
    return object(toggle)
        ->transform()
        ->find("State")
        ->gameObject()
        ->getComponent<engine::Text>()
        ->text();
  };
  const auto musicPlays = [this] {
    return object("MenuSounds")->getComponent<engine::AudioSource>()->isPlaying();
  };
  EXPECT_EQ(state("SoundToggle"), "ON");
  EXPECT_EQ(state("MusicToggle"), "ON");
  EXPECT_TRUE(musicPlays());
  ASSERT_TRUE(tap("SoundToggle"));
  EXPECT_TRUE(SettingPanel::issound);
  EXPECT_TRUE(engine::Audio::paused());
  EXPECT_EQ(state("SoundToggle"), "OFF");
  ASSERT_TRUE(tap("SoundToggle"));
  EXPECT_FALSE(SettingPanel::issound);
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_EQ(state("SoundToggle"), "ON");
  ASSERT_TRUE(tap("MusicToggle"));
  EXPECT_TRUE(SettingPanel::ismusic);
  EXPECT_EQ(state("MusicToggle"), "OFF");
  engine->runFrame();
  EXPECT_FALSE(musicPlays());
  ASSERT_TRUE(tap("MusicToggle"));
  engine->runFrame();
  EXPECT_TRUE(musicPlays());
  ASSERT_TRUE(tap("SettingsCloseButton"));
  EXPECT_FALSE(shown("SettingsPanel"));
}

// The settings' rows and the CLOSE button stand apart, and the box hides what is under it.
TEST_F(MenuPanelsTest, SettingsRowsStandApartOnAnOpaqueBox) {
  open("MainMenu");
  ASSERT_TRUE(tap("SettingsButton"));
  const char* const parts[] = {"Title",       "QualityLabel", "QualitySlider",      "Level0",
                               "SoundToggle", "MusicToggle",  "SettingsCloseButton"};
  std::vector<engine::Rect> rects;
  engine::Transform* box = object("SettingsBox")->transform();
  for (const char* part : parts) {
    engine::Transform* found = box->find(part);
    ASSERT_NE(found, nullptr) << part;
    rects.push_back(found->gameObject()->getComponent<engine::RectTransform>()->screenRect());
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const engine::Rect both = rects[i].intersect(rects[j]);
      EXPECT_TRUE(both.width <= 0.0f || both.height <= 0.0f) << parts[i] << " on " << parts[j];
    }
  }
  EXPECT_EQ(object("SettingsBox")->getComponent<engine::Image>()->color.a, 1.0f);
}

// Every level card carries a small picture of its own hunting ground, snowed over in the
// second mode, with the layout's water where it has some.
TEST_F(MenuPanelsTest, LevelCardsShowTheirHuntingGround) {
  open("MainMenu");
  const GameData& data = GameData::get();
  const auto picture = [this](int index) {
    return object(fmt::format("Level{}", index))->transform()->find("Label")->find("Thumbnail");
  };
  int withWater = 0;
  for (int index : {0, 18, 20, 38}) {
    SCOPED_TRACE(index);
    engine::Transform* thumbnail = picture(index);
    ASSERT_NE(thumbnail, nullptr);
    const LayoutEntry& layout = data.layout(data.level(index).layout);
    EXPECT_EQ(thumbnail->find("Water") != nullptr, !layout.water.empty());
    withWater += layout.water.empty() ? 0 : 1;
    const engine::vec4 ground =
        thumbnail->find("Ground")->gameObject()->getComponent<engine::Image>()->color;
    EXPECT_EQ(ground.r > 0.8f && ground.g > 0.8f && ground.b > 0.8f, index >= 20) << "snow";
    // Nothing of the picture shows beside the card.
    const engine::Rect frame =
        thumbnail->gameObject()->getComponent<engine::RectTransform>()->screenRect();
    for (auto* part : thumbnail->gameObject()->getComponentsInChildren<engine::Image>(true)) {
      const engine::Rect rect = part->getComponent<engine::RectTransform>()->screenRect();
      EXPECT_GE(rect.x, frame.x - 0.5f) << part->gameObject()->name();
      EXPECT_LE(rect.x + rect.width, frame.x + frame.width + 0.5f) << part->gameObject()->name();
      EXPECT_LE(rect.y + rect.height, frame.y + frame.height + 0.5f) << part->gameObject()->name();
    }
  }
  EXPECT_GT(withWater, 0) << "none of the levels looked at has water";
  EXPECT_NE(picture(0)->find("Ground")->gameObject()->getComponent<engine::Image>()->color,
            picture(1)->find("Ground")->gameObject()->getComponent<engine::Image>()->color)
      << "two grounds of different looks share one picture";
}

// The shop's camera widens its view on a narrow screen so the rifle stays whole across it,
// and keeps its own view on a wide one.
TEST(WidthFitTest, KeepsTheRiflesWidthOnNarrowViews) {
  const float wide = WidthFit::verticalFor(58.0f, 38.0f, 1.62f);
  EXPECT_NEAR(wide, 38.0f, 0.5f) << "the 16:9 shop view is the built one";
  const float square = WidthFit::verticalFor(58.0f, 38.0f, 1.2f);
  const float portrait = WidthFit::verticalFor(58.0f, 38.0f, 0.57f);
  EXPECT_GT(square, wide);
  EXPECT_GT(portrait, square);
  // Across, the narrow views see as wide as the 16:9 one.
  const auto across = [](float vertical, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) / 2.0f) * aspect));
  };
  EXPECT_NEAR(across(square, 1.2f), 58.0f, 0.5f);
  EXPECT_NEAR(across(portrait, 0.57f), 58.0f, 0.5f);
  EXPECT_EQ(WidthFit::verticalFor(58.0f, 38.0f, 3.0f), 38.0f) << "never narrower than built";
}

// The shine crosses from one edge to the other, brightest midway, then rests unseen.
TEST(ShineTest, CrossesBrightestMidwayThenRests) {
  float across = 0.0f;
  float share = 0.0f;
  Shine::at(0.0f, 1.0f, 1.0f, across, share);
  EXPECT_LT(across, 0.1f);
  EXPECT_NEAR(share, 0.0f, 1e-4f);
  Shine::at(0.5f, 1.0f, 1.0f, across, share);
  EXPECT_NEAR(across, 0.5f, 1e-4f);
  EXPECT_NEAR(share, 1.0f, 1e-4f);
  Shine::at(1.5f, 1.0f, 1.0f, across, share);
  EXPECT_GT(across, 0.9f);
  EXPECT_EQ(share, 0.0f);
  Shine::at(2.25f, 1.0f, 1.0f, across, share);
  EXPECT_NEAR(across, 0.29f, 1e-3f) << "the next pass";
}

}  // namespace
}  // namespace game::testing
