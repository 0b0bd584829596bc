/*
 * Checks the panel shown after a won level, from opening to working buttons. Activating the panel
 * starts a waiting stage; after 3 s the result replaces it, with the earned stars and their
 * sounds, and after 8 s the buttons unlock. The fixture builds everything switched off, open()
 * sets the star count and the near-frozen time scale before activating, and the tests then step
 * real time to just before and just after each change.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_source.h"
#include "hud/success_Panel.h"
#include "panels_fixture.h"
#include "ui/button.h"
#include "ui/image.h"

namespace game {
namespace {

// Counts the taps that reach the panel's buttons.
class TapCounter : public engine::Behaviour {
  ENGINE_COMPONENT(TapCounter)
  int taps = 0;
  void tapped() { ++taps; }
};

// The success panel of a won level: a waiting stage, the result with three stars and their
// sounds, and the next and home buttons along the bottom, all built hidden. The game runs at
// a time scale of 0.001 while the panel is up.
class SuccessPanelTest : public testing::PanelsFixture {
 protected:
  SuccessPanelTest() {
    engine::Engine::BuildScope scope(engine);
    counter = engine.createObject("Counter")->addComponent<TapCounter>();
    panelObject = box("successPanel", {0, 0, 1280, 720});
    panel = panelObject->addComponent<success_Panel>();
    panel->LoadingPanel = box("Loading", {0, 0, 1280, 720}, panelObject);
    panel->AnimPanel = box("Anim", {0, 0, 1280, 720}, panelObject);
    for (int i = 0; i < 3; ++i) {
      const std::string index = std::to_string(i);
      engine::GameObject* star =
          box("star" + index, {440.0f + 150.0f * float(i), 400, 100, 100}, panel->AnimPanel.get());
      star->addComponent<engine::Image>()->setEnabled(false);
      // Stars and Sounds are matched by index: entry i of each belongs to star i.
      panel->stars.push_back(star);
      engine::GameObject* sound = box("sound" + index, {0, 0, 1, 1}, panel->AnimPanel.get());
      auto* source = sound->addComponent<engine::AudioSource>();
      source->setClip(clip("star" + index, 1.0));
      // Switched off like the star images, so a sound that plays shows that the panel enabled its
      // source.
      source->setEnabled(false);
      panel->Sounds.push_back(sound);
    }
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* button =
          box("button" + std::to_string(i), {400.0f + 300.0f * float(i), 50, 200, 80}, panelObject);
      button->addComponent<engine::Image>();
      button->addComponent<engine::Button>()->onClick.addListener(*counter, &TapCounter::tapped);
      panel->buttons.push_back(button);
    }
    panelObject->setActive(false);
  }

  // Opens the panel as the interface does after a win.
  void open(int stars) {
    // Must be set before activation, since the panel limits the count and picks its stars as it
    // opens.
    panel->StarCount = stars;
    engine::Time::setTimeScale(0.001f);
    panelObject->setActive(true);
    // No frame runs between activation and this reading, so the stage times can be measured from
    // it exactly.
    openedAt = engine::Time::realtimeSinceStartup();
  }

  // Looks only at the image's own switch, so it can be true while the result panel around it is
  // still hidden.
  bool starShown(int i) const {
    return panel->stars[std::size_t(i)]->getComponent<engine::Image>()->enabled();
  }
  // True only if both buttons are locked. A false result proves just one of them unlocked, which
  // is why the first test also taps each.
  bool buttonsLocked() const {
    for (const auto& button : panel->buttons) {
      if (button->getComponent<engine::Button>()->interactable()) return false;
    }
    return true;
  }
  // Not the plain opposite of resultShown(): both are false if the two stages are on or off
  // together.
  bool waiting() const {
    return panel->LoadingPanel->activeSelf() && !panel->AnimPanel->activeSelf();
  }
  bool resultShown() const {
    return !panel->LoadingPanel->activeSelf() && panel->AnimPanel->activeSelf();
  }

  TapCounter* counter = nullptr;
  engine::GameObject* panelObject = nullptr;
  success_Panel* panel = nullptr;
  double openedAt = 0.0;
};

TEST_F(SuccessPanelTest, StagesRunOnRealTimeWhileTheGameIsAlmostFrozen) {
  open(3);
  EXPECT_TRUE(waiting());
  EXPECT_TRUE(buttonsLocked());

  // runUntilReal stops at the first frame on or past its target. Aiming 1.5 frames early ends on
  // frame 179, one before the change at frame 180; aiming half a frame late ends on frame 181.
  runUntilReal(openedAt, 3.0 - 1.5 / 60.0);
  EXPECT_TRUE(waiting()) << "waiting stage lasts 3 s of real time";
  runUntilReal(openedAt, 3.0 + 0.5 / 60.0);
  EXPECT_TRUE(resultShown());
  EXPECT_TRUE(buttonsLocked());

  // The tap runs one more frame, which still ends before 8 s.
  runUntilReal(openedAt, 7.9);
  tap({500, 90});
  EXPECT_EQ(counter->taps, 0) << "a locked button takes no tap";
  EXPECT_TRUE(buttonsLocked());

  runUntilReal(openedAt, 8.0 + 0.5 / 60.0);
  EXPECT_FALSE(buttonsLocked());
  // The two points are the centres of the buttons, which cover 400 to 600 and 700 to 900 across
  // and 50 to 130 upwards.
  tap({500, 90});
  tap({800, 90});
  EXPECT_EQ(counter->taps, 2) << "both buttons take taps 8 s of real time after opening";
  EXPECT_LT(engine::Time::time(), 0.01) << "8 s of real time are 8 ms of game time";
}

TEST_F(SuccessPanelTest, EarnedStarsShowAndTheirSoundsPlayWithTheResult) {
  struct Case {
    int starCount;
    int kept;  // StarCount after opening
    std::array<bool, 3> shown;
  };
  // A count above the three stars is cut to three, so 7 behaves like 3.
  const Case cases[] = {
      {2, 2, {true, true, false}},  {3, 3, {true, true, true}},    {7, 3, {true, true, true}},
      {1, 1, {true, false, false}}, {0, 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    // The panel never switches a star off itself, so each case has to clear what the one before
    // left on.
    for (int i = 0; i < 3; ++i) {
      panel->stars[std::size_t(i)]->getComponent<engine::Image>()->setEnabled(false);
      panel->Sounds[std::size_t(i)]->getComponent<engine::AudioSource>()->setEnabled(false);
    }
    sounds().clearRecords();
    open(c.starCount);
    EXPECT_EQ(panel->StarCount, c.kept);
    runUntilReal(openedAt, 3.0 - 1.5 / 60.0);
    // The sources sit under the result panel, which is inactive until 3 s, so they stay silent
    // until it appears.
    EXPECT_TRUE(sounds().played().empty()) << "no star sounds during the waiting stage";
    runUntilReal(openedAt, 3.0 + 0.5 / 60.0);
    for (int i = 0; i < 3; ++i) {
      const std::string name = "star" + std::to_string(i);
      EXPECT_EQ(starShown(i), c.shown[std::size_t(i)]) << c.starCount << " stars, star " << i;
      EXPECT_EQ(sounds().playCount(name), c.shown[std::size_t(i)] ? 1 : 0)
          << c.starCount << " stars, " << name;
    }
    // Activation is what starts the stages, so the panel has to be switched off before the next
    // case can open it.
    panelObject->setActive(false);
  }
}

TEST_F(SuccessPanelTest, StarsOfAnEarlierOpeningStayShown) {
  open(3);
  // One second is still within the waiting stage, so the stars must be enabled before the result
  // appears.
  runUntilReal(openedAt, 1.0);
  panelObject->setActive(false);
  open(2);
  EXPECT_TRUE(starShown(0));
  EXPECT_TRUE(starShown(1));
  EXPECT_TRUE(starShown(2)) << "nothing switches a star off";
}

TEST_F(SuccessPanelTest, OpeningAgainStartsTheStagesAfresh) {
  open(2);
  runUntilReal(openedAt, 6.0);
  ASSERT_TRUE(resultShown());
  panelObject->setActive(false);
  open(2);
  EXPECT_TRUE(waiting());
  EXPECT_TRUE(buttonsLocked());

  // The first opening's stages would have unlocked the buttons 8 s after it.
  runUntilReal(openedAt, 2.9);
  EXPECT_TRUE(waiting());
  EXPECT_TRUE(buttonsLocked());
  runUntilReal(openedAt, 3.0 + 0.5 / 60.0);
  EXPECT_TRUE(resultShown());
  runUntilReal(openedAt, 8.0 - 1.5 / 60.0);
  EXPECT_TRUE(buttonsLocked());
  runUntilReal(openedAt, 8.0 + 0.5 / 60.0);
  EXPECT_FALSE(buttonsLocked());
}

TEST_F(SuccessPanelTest, StarsBeyondTheScenesListAreSkipped) {
  // With three stars earned, index 1 now has a sound but no star, and index 2 has neither. Each
  // list is limited by its own length, so star1 still plays, and the later stages go on to unlock
  // the buttons.
  panel->stars.resize(1);
  panel->Sounds.resize(2);
  open(3);
  runUntilReal(openedAt, 8.1);
  EXPECT_TRUE(starShown(0));
  EXPECT_EQ(sounds().playCount("star1"), 1);
  EXPECT_FALSE(buttonsLocked());
}

}  // namespace
}  // namespace game
