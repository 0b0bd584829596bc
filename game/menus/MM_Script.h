#pragma once

#include <memory>
#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "ui/text.h"

namespace engine {
class AsyncLoad;
}

namespace game {

// Class representing the main menu's controller. It owns the menu scene's top-level panels
// (main menu, level selection, rifle selection, exit confirmation, privacy sub-panel,
// loading screen), picks the panel the menu opens on from the flags the play scene leaves
// (the level list after the next-level button, the rifle shop after the first level, the
// main menu otherwise), shows the balance, runs the main menu's buttons and loads the play
// scene behind its loading bar.
class MM_Script : public engine::Behaviour {
  ENGINE_COMPONENT(MM_Script)

  // The menu controller of the current menu scene.
  static inline engine::Ref<MM_Script> instance;
  // Stored under "Selection" by the play buttons; nothing changes it from 0.
  static int index;
  // Open the level list at the next menu start instead of the main panel.
  static bool NextLevel;
  // With NextLevel, open the rifle shop instead.
  static bool NextGun;
  // The player returns from a level; the menu then shows an interstitial when it opens.
  static bool isBack;

  // Fill added to the loading bar per frame: 500 frames from empty to full.
  static constexpr float kLoadingStep = 0.002f;

  engine::Ref<engine::Text> cash;
  engine::Ref<engine::Text> loadingText;
  // Carries the filled image whose fill amount is the load progress.
  engine::Ref<engine::GameObject> loadingBar;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> ExitPanel;
  engine::Ref<engine::GameObject> MainMenuPanel;
  // Its first child carries the mission selection.
  engine::Ref<engine::GameObject> LevelSelection;
  engine::Ref<engine::GameObject> WeaponSelection;
  engine::Ref<engine::GameObject> ModeSelection;
  engine::Ref<engine::GameObject> Mode1Levels;
  engine::Ref<engine::GameObject> Mode2Levels;
  engine::Ref<engine::GameObject> PrivacySubPanel;
  // Carries the click sound.
  engine::Ref<engine::GameObject> buttonClick;
  // Shown while the interstitial of a return to the menu is up.
  engine::Ref<engine::GameObject> LoadingFPSDesider;
  engine::Ref<engine::GameObject> Playbtn;
  engine::Ref<engine::GameObject> RateBtn;
  engine::Ref<engine::GameObject> Morebtn;
  engine::Ref<engine::GameObject> ExitBtn;
  engine::Ref<engine::GameObject> PrivacyBtn;
  // The pages the links open (configuration).
  std::string rateUrl;
  std::string moreGamesUrl;
  std::string privacyPolicyUrl;

  // The buttons' operations.
  void OnPlayButtonClicked();
  void Play();
  void SelectBtton();
  void OnBackToMain();
  void Back();
  void Backtolevels();
  void OnRateButtonClicked();
  void OnMoreButtonClicked();
  void PrivacyPolicy();
  void OnClickPrivacy();
  void OnClickCross();
  void OnExit();
  void OnClickYes();
  void OnClickNo();
  void ChangePlayer();
  void OnOkay();
  void OnReset();
  void OnClickNewGame();
  void OnClickContinue();
  void Wheel();
  void startScene();
  void checkModeActiveCondition();

  // Starts the load of the play scene behind the loading bar.
  void OnOK();
  // Loads the scene at build index 5.
  void LoadTheScene();
  // Plays the click sound.
  void playClick() const;
  // Writes the balance ("Coins") into `cash`; the menu scene calls it again after a claim of
  // the daily reward.
  void showBalance();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;

 private:
  engine::Sequence LoadScene();
  void refreshLists();
  void showMainButtons(bool shown);

  std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace game
