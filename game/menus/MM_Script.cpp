/*
 * Opens the menu scene on the panel chosen by static flags, answers its buttons by switching
 * panels, and loads the play scene behind a bar. The flags outlive the scene that set them, which
 * is how a request made in a level reaches the next menu. onEnable reads NextLevel for the
 * interstitial and onStart then clears it, so the two must run in that order. Panels are switched
 * through MenuActions, which skips objects that are not set, so a scene may leave fields empty.
 */
#include "menus/MM_Script.h"

#include <fmt/format.h>

#include "audio/audio.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "menus/MenuActions.h"
#include "menus/MissionSelection.h"
#include "prefs/prefs.h"
#include "services/application.h"
#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "ui/image.h"

namespace game {

int MM_Script::index = 0;
bool MM_Script::NextLevel = false;
bool MM_Script::NextGun = false;
bool MM_Script::isBack = true;

namespace {

// Lives in this file so that any use of the flags links the reset in too.
const engine::StaticReset reset{[] {
  // These values must match the initialisers above, so that a reset leaves the same state as a
  // fresh process.
  MM_Script::instance = nullptr;
  MM_Script::index = 0;
  MM_Script::NextLevel = false;
  MM_Script::NextGun = false;
  MM_Script::isBack = true;
}};

// The build index the new-game and continue paths reach.
constexpr int kContinueScene = 5;
// Seconds between the button press, which shows the loading panel at once, and the call of
// LoadTheScene.
constexpr double kNewGameDelay = 15.0;
constexpr double kContinueDelay = 10.0;

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  MenuActions::setActive(object, active);
}

}  // namespace

void MM_Script::onCreate() {
  instance = this;
  engine::Time::setTimeScale(1.0f);
  // Takes the saved mission as the current level; OnReset and OnClickNewGame write both copies so
  // that they stay equal.
  Global_Scripts::CurrLevelIndex = engine::Prefs::getInt(PrefKeys::CurrentMission);
}

void MM_Script::onEnable() {
  showBalance();
  if (!MenuActions::hasAdManager()) return;
  // isBack starts as true, so the first menu of a run qualifies too unless something clears the
  // flag before.
  if (isBack && !NextLevel) {
    setActive(LoadingFPSDesider, true);
    MenuActions::showInterstitial();
  }
  MenuActions::hideLargeBanner();
  MenuActions::hideSmallBanner();
}

void MM_Script::onStart() {
  if (NextLevel) {
    setActive(MainMenuPanel, false);
    const bool modeTwo = LevelIndex::isModeTwoOpen(engine::Prefs::getInt(PrefKeys::Unlocked));
    setActive(modeTwo ? Mode2Levels : Mode1Levels, true);
    refreshLists();
    setActive(ModeSelection, false);
    setActive(LevelSelection, true);
    // Used up here, so a later menu start opens the main panel unless the flag is set again.
    NextLevel = false;
  } else {
    setActive(MainMenuPanel, true);
    setActive(LevelSelection, false);
    setActive(ModeSelection, true);
    // Without NextLevel a pending NextGun is dropped, so the shop below can open only after the
    // branch above has run.
    NextGun = false;
  }
  if (NextGun) {
    // The shop takes the place of the level list that the NextLevel branch has just shown.
    setActive(WeaponSelection, true);
    setActive(MainMenuPanel, false);
    setActive(LevelSelection, false);
  } else {
    setActive(WeaponSelection, false);
  }
}

void MM_Script::refreshLists() {
  // child(0) needs at least one child, hence the count test before it.
  if (!LevelSelection || LevelSelection->transform()->childCount() == 0) return;
  engine::GameObject* first = LevelSelection->transform()->child(0)->gameObject();
  if (auto* mission = first->getComponent<MissionSelection>()) mission->AssignSlidervalues();
}

void MM_Script::showBalance() {
  MenuActions::setText(cash, fmt::format("{}", engine::Prefs::getInt(PrefKeys::Coins)));
}

void MM_Script::playClick() const {
  MenuActions::click(buttonClick);
}

void MM_Script::OnPlayButtonClicked() {
  engine::Prefs::setInt(PrefKeys::Selection, index);
  setActive(MainMenuPanel, false);
  setActive(LevelSelection, true);
  playClick();
}

void MM_Script::Play() {
  setActive(loading, true);
  MenuActions::logEvent("Play");
}

// Works through instance instead of its own fields, so it acts on the current menu and does
// nothing when there is none.
void MM_Script::SelectBtton() {
  if (MM_Script* menu = instance.get()) {
    engine::Prefs::setInt(PrefKeys::Selection, index);
    setActive(menu->MainMenuPanel, false);
    setActive(menu->LevelSelection, true);
  }
}

void MM_Script::OnBackToMain() {
  setActive(MainMenuPanel, true);
  setActive(LevelSelection, false);
  playClick();
  MenuActions::logEvent("Select_Level_Back");
}

void MM_Script::Back() {
  if (MM_Script* menu = instance.get()) {
    setActive(menu->MainMenuPanel, true);
    setActive(menu->LevelSelection, false);
  }
}

void MM_Script::Backtolevels() {
  MenuActions::logEvent("Weapon_Back");
}

void MM_Script::OnRateButtonClicked() {
  playClick();
  MenuActions::openLink(rateUrl);
  MenuActions::logEvent("Rate");
}

void MM_Script::OnMoreButtonClicked() {
  playClick();
  MenuActions::openLink(moreGamesUrl);
  MenuActions::logEvent("More");
}

void MM_Script::PrivacyPolicy() {
  MenuActions::openLink(privacyPolicyUrl);
}

void MM_Script::showMainButtons(bool shown) {
  for (const auto* button : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn}) {
    setActive(*button, shown);
  }
}

void MM_Script::OnClickPrivacy() {
  playClick();
  setActive(PrivacySubPanel, true);
  showMainButtons(false);
}

void MM_Script::OnClickCross() {
  playClick();
  setActive(PrivacySubPanel, false);
  showMainButtons(true);
}

void MM_Script::OnExit() {
  setActive(ExitPanel, true);
  playClick();
  MenuActions::logEvent("Exit");
}

void MM_Script::OnClickYes() {
  playClick();
  MenuActions::logEvent("Exit_Yes");
  engine::Application::quit();
}

void MM_Script::OnClickNo() {
  playClick();
  setActive(ExitPanel, false);
  MenuActions::logEvent("Exit_No");
}

void MM_Script::ChangePlayer() {
  setActive(MainMenuPanel, false);
  playClick();
}

void MM_Script::OnOkay() {
  setActive(MainMenuPanel, true);
  playClick();
}

void MM_Script::OnReset() {
  engine::Prefs::setInt(PrefKeys::CurrentMission, 0);
  Global_Scripts::CurrLevelIndex = 0;
  playClick();
}

void MM_Script::OnClickNewGame() {
  setActive(loading, true);
  engine::Prefs::setInt(PrefKeys::CurrentMission, 0);
  Global_Scripts::CurrLevelIndex = 0;
  invoke("LoadTheScene", kNewGameDelay, [this] { LoadTheScene(); });
  playClick();
}

void MM_Script::OnClickContinue() {
  setActive(loading, true);
  invoke("LoadTheScene", kContinueDelay, [this] { LoadTheScene(); });
  playClick();
}

void MM_Script::Wheel() {
  engine::Engine::current().scenes().load(SceneList::kMainMenu);
}

void MM_Script::startScene() {
  engine::Engine::current().scenes().load(SceneList::kGamePlay);
}

void MM_Script::LoadTheScene() {
  engine::Engine::current().scenes().load(kContinueScene);
}

void MM_Script::checkModeActiveCondition() {
  // Skipped while the mode panel is up; choosing a mode refreshes the lists itself in
  // MissionSelection::offObjectAfter.
  if (ModeSelection && ModeSelection->activeSelf()) return;
  refreshLists();
}

void MM_Script::OnOK() {
  engine::Audio::setPaused(true);
  setActive(loading, true);
  setActive(MainMenuPanel, false);
  setActive(LevelSelection, false);
  playClick();
  startSequence(LoadScene());
}

engine::Sequence MM_Script::LoadScene() {
  // Gives the loading panel shown by OnOK a frame to appear before the load starts.
  co_await engine::nextFrame();
  load_ = engine::Engine::current().scenes().loadAsync(SceneList::kGamePlayName);
  if (!load_) co_return;
  // Holds the loaded scene back; otherwise the switch could come before the bar is full.
  load_->allowActivation = false;
  engine::Image* bar = loadingBar ? loadingBar->getComponent<engine::Image>() : nullptr;
  while (!load_->isDone()) {
    if (bar) bar->setFillAmount(bar->fillAmount() + kLoadingStep);
    // Without a bar image the fill counts as 1, so the label reads 100% and the load's own
    // progress alone decides the switch.
    const float fill = bar ? bar->fillAmount() : 1.0f;
    MenuActions::setText(loadingText, fmt::format("<size=35>{:.0f}%</size>", fill * 100.0f));
    // The exact comparison relies on the fill amount being capped at 1, since steps of 0.002 could
    // otherwise pass it without matching. A fast load waits for the bar, and a full bar waits for
    // a slow load.
    if (load_->progress() >= 0.9f && fill == 1.0f) load_->allowActivation = true;
    co_await engine::nextFrame();
  }
}

}  // namespace game
