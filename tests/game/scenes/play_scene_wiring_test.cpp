/*
 * Loads the play scene once and inspects how it is wired, without tapping anything. One table
 * reduces each reference of the interface to a flag with a name, the other lists the buttons
 * expected under each panel. Missing references are all reported in one run, while a missing panel
 * or button ends the test, because the next step would dereference it.
 */
#include <string>
#include <vector>

#include "content/GameData.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "play_fixture.h"
#include "state/LevelIndex.h"
#include "ui/button.h"
#include "ui/text.h"

namespace game {
namespace {

using PlaySceneWiringTest = PlayFixture;

// The HUD's own tests (hud/gui_fixture) run on a small hand-built copy of this scene, since
// they run thousands of frames; this holds the real scene to what that copy assumes: every
// reference the interface uses is set, and every button the copy taps sits on the same
// panel with an operation bound.
TEST_F(PlaySceneWiringTest, TheInterfaceHasWhatTheHudTestsAssume) {
  play(4);
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);

  // The flags are taken when the table is built. The two label entries ask for more than the
  // object: it must carry a text component, and the && keeps a null object from being asked for
  // one.
  const struct {
    const char* name;
    bool set;
  } references[] = {
      {"ObjectivePanel", bool(gui->ObjectivePanel)},
      {"successPanel", bool(gui->successPanel)},
      {"failedPanel", bool(gui->failedPanel)},
      {"pausedPanel", bool(gui->pausedPanel)},
      {"loadingPanel", bool(gui->loadingPanel)},
      {"GameplayBanner", bool(gui->GameplayBanner)},
      {"SuccessBanner", bool(gui->SuccessBanner)},
      {"FailBanner", bool(gui->FailBanner)},
      {"PauseBanner", bool(gui->PauseBanner)},
      {"ControlsCanvas", bool(gui->ControlsCanvas)},
      {"HuntedAnimal", bool(gui->HuntedAnimal)},
      {"CoinsText", bool(gui->CoinsText)},
      {"Objective", bool(gui->Objective)},
      {"failedText", bool(gui->failedText)},
      {"CrossHair_Image", bool(gui->CrossHair_Image)},
      {"Head_Shot_text", bool(gui->Head_Shot_text)},
      {"heart_Shot_text", bool(gui->heart_Shot_text)},
      {"Lungs_Shot_text", bool(gui->Lungs_Shot_text)},
      {"Hunt_Reward_text", bool(gui->Hunt_Reward_text)},
      {"TotalCash_text", bool(gui->TotalCash_text)},
      {"hitText label", gui->hitText && gui->hitText->getComponent<engine::Text>()},
      {"ScoreText label", gui->ScoreText && gui->ScoreText->getComponent<engine::Text>()},
      {"loadingimage", bool(gui->loadingimage)},
      {"ZoomText", bool(gui->ZoomText)},
      {"ArrowsPanel", bool(gui->ArrowsPanel)},
      {"BloodImage", bool(gui->BloodImage)},
      {"TerrainObj", bool(gui->TerrainObj)},
  };
  for (const auto& reference : references) EXPECT_TRUE(reference.set) << reference.name;
  EXPECT_EQ(gui->GunsModel.size(), 10u);
  // The lists are matched by gun: there may be more bolts than guns but not fewer, while the
  // dummies must match one to one.
  EXPECT_GE(gui->GunsBolt.size(), gui->GunsModel.size());
  EXPECT_EQ(gui->DummyGuns.size(), gui->GunsModel.size());
  EXPECT_EQ(gui->kills.size(), std::size_t(LevelIndex::kLevelCount));
  // Index 4 is the level loaded above, so the entry is compared with that level's own data.
  EXPECT_EQ(gui->kills[4], GameData::get().level(4).kills);

  const struct {
    engine::GameObject* panel;
    std::vector<std::string> buttons;
  } panels[] = {
      {gui->ControlsCanvas.get(), {"PauseButton"}},
      {gui->ObjectivePanel.get(), {"OkButton"}},
      {gui->pausedPanel.get(), {"RESUMEButton", "RESTARTButton", "HOMEButton"}},
      {gui->successPanel.get(), {"NEXTButton", "RESTARTButton", "HOMEButton"}},
      {gui->failedPanel.get(), {"RESTARTButton", "HOMEButton"}},
  };
  for (const auto& at : panels) {
    ASSERT_NE(at.panel, nullptr);
    for (const std::string& name : at.buttons) {
      SCOPED_TRACE(at.panel->name() + "/" + name);
      // Searched from the panel and not through the whole scene, as RESTARTButton and HOMEButton
      // exist on several panels and a scene search could return another panel's button.
      engine::Transform* child = at.panel->transform()->find(name);
      ASSERT_NE(child, nullptr);
      auto* button = child->gameObject()->getComponent<engine::Button>();
      ASSERT_NE(button, nullptr);
      // Proves that something is bound, not which operation it is.
      EXPECT_GE(button->onClick.listenerCount(), 1u);
    }
  }
}

}  // namespace
}  // namespace game
