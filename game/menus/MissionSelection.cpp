/*
 * Runs the level list: scrolls to the level last played, shows locks, stars and markers, and loads
 * the play scene for a chosen level. AssignSlidervalues resets both lists and starts a tween,
 * whose completion calls ActiveLastLevelsAnime to draw the locks with the buttons disabled.
 * ActiveUnlockLevels then makes the unlocked levels pressable, at once or after a delay. These
 * steps share UnlockedLevels, a copy of the saved value, so it must be fresh before they run.
 * OnBack ends a running tween, cancels a waiting display and disables the buttons again.
 */
#include "menus/MissionSelection.h"

#include <array>

#include <fmt/format.h>

#include "anim/animator.h"
#include "core/engine.h"
#include "core/time.h"
#include "level/Game_Handler.h"
#include "menus/MM_Script.h"
#include "menus/MenuActions.h"
#include "prefs/prefs.h"
#include "services/tweens.h"
#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"
#include "state/LevelRecords.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "ui/image.h"
#include "ui/scale_pulse.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  MenuActions::setActive(object, active);
}

// One row of the scroll table: the end position, duration and delay of the list tween for a
// level 3 to 19 last played (the same row serves 23 to 39 on the second list).
struct ScrollRow {
  float end;
  double duration;
  double delay;
};
// Row 0 belongs to level 3 and row 16 to level 19, so the rows must stay in level order. Level 7
// uses row 4: scroll to 0.318 in 1.5 seconds after a wait of 1.5 seconds.
constexpr std::array<ScrollRow, 17> kScrollRows = {{
    {0.08f, 1.0, 0.0},
    {0.12f, 1.0, 0.0},
    {0.216f, 1.0, 1.0},
    {0.27f, 1.5, 1.0},
    {0.318f, 1.5, 1.5},
    {0.376f, 1.5, 1.5},
    {0.42f, 2.0, 1.5},
    {0.47f, 2.0, 1.5},
    {0.52f, 2.0, 1.5},
    {0.62f, 2.0, 1.5},
    {0.67f, 2.0, 1.5},
    {0.72f, 2.0, 1.5},
    {0.77f, 2.5, 1.5},
    {0.87f, 2.5, 1.5},
    {0.92f, 3.0, 1.5},
    {0.968f, 3.5, 1.5},
    {1.0f, 3.5, 1.5},
}};
// Level 7's row ends a little further left on the second list.
constexpr float kSecondListSevenEnd = 0.31f;

engine::GameObject* childOf(engine::GameObject* object, std::size_t index) {
  if (!object || object->transform()->childCount() <= index) return nullptr;
  return object->transform()->child(index)->gameObject();
}

// The level objects rely on child order: child 1 is the lock and child 2 the marker. Reordering
// them in the scene would switch the wrong objects without an error.
engine::GameObject* lockOf(engine::GameObject* level) {
  return childOf(level, 1);
}

engine::GameObject* markerOf(engine::GameObject* level) {
  return childOf(level, 2);
}

// Shows a level's best stars, or none before it is won: child `Stars` holds one image per
// star, earned ones in gold, the rest dark.
void showStars(engine::GameObject* level, int levelIndex) {
  engine::Transform* holder = level ? level->transform()->find("Stars") : nullptr;
  if (!holder) return;
  const int best = LevelRecords::bestStars(levelIndex);
  holder->gameObject()->setActive(best > 0);
  // With a best of 2 and three images, images 0 and 1 turn gold and image 2 dark.
  for (std::size_t i = 0; i < holder->childCount(); ++i) {
    if (auto* star = holder->child(i)->gameObject()->getComponent<engine::Image>()) {
      star->color = int(i) < best ? MissionSelection::kEarnedStar : MissionSelection::kMissingStar;
    }
  }
}

void show(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setInteractable(engine::GameObject* level, bool interactable) {
  if (!level) return;
  if (auto* button = level->getComponent<engine::Button>()) button->setInteractable(interactable);
}

// The highlight of the last played level: its animator and its scale pulse.
void highlight(engine::GameObject* level, bool on) {
  if (!level) return;
  if (auto* animator = level->getComponent<engine::Animator>()) animator->setEnabled(on);
  if (auto* pulse = level->getComponent<engine::ScalePulse>()) pulse->setEnabled(on);
}

}  // namespace

// Returns nothing for levels 0 to 2 and 20 to 22, which need no scrolling, and for numbers outside
// the two lists. Level 27 is on the second list: 27 - 20 - 3 gives row 4, whose duration and delay
// are kept while its end becomes 0.31.
std::optional<MissionSelection::Scroll> MissionSelection::scrollFor(int lastPlayed) {
  const bool second = lastPlayed >= 23 && lastPlayed <= 39;
  if (!second && (lastPlayed < 3 || lastPlayed > 19)) return std::nullopt;
  const int row = (second ? lastPlayed - 20 : lastPlayed) - 3;
  const ScrollRow& entry = kScrollRows[std::size_t(row)];
  Scroll scroll{second, entry.end, entry.duration, entry.delay};
  if (second && lastPlayed == 27) scroll.end = kSecondListSevenEnd;
  return scroll;
}

void MissionSelection::onEnable() {
  setActive(BackMain, true);
  // Hidden whenever the screen goes, the start button comes back with it.
  if (Start_button) Start_button->gameObject()->setActive(true);
  // Lets SelectLevel accept a choice again after an earlier visit has started a load.
  isSceneLoading = false;
  Start_();
}

void MissionSelection::onStart() {
  // An assigned sound object wins; the lookup by name is the fallback.
  if (!ButtonClickSound) ButtonClickSound = engine::Engine::current().find("ButtonClickSound");
}

void MissionSelection::onDisable() {
  if (Start_button) Start_button->gameObject()->setActive(false);
}

void MissionSelection::Start_() {
  engine::Time::setTimeScale(1.0f);
  // -1 means that no level is set yet; the list then opens at the newest unlocked level.
  if (Global_Scripts::LastPlayed == -1) {
    Global_Scripts::LastPlayed = engine::Prefs::getInt(PrefKeys::Unlocked);
  }
  // The unlocked number taken over above may lie past the last level, so it is capped to leave a
  // real level to scroll to and highlight.
  if (Global_Scripts::LastPlayed >= LevelIndex::kLevelCount) {
    Global_Scripts::LastPlayed = LevelIndex::kLevelCount - 1;
  }
  MenuActions::setText(cash, fmt::format("{}", engine::Prefs::getInt(PrefKeys::Coins)));
  UnlockedLevels = engine::Prefs::getInt(PrefKeys::Unlocked);
  // Caps the stored value at the last index: with 40 levels a stored 40 becomes 39. UnlockedLevels
  // keeps the value read before the cap until AssignSlidervalues reads the preference again.
  if (UnlockedLevels >= int(Levels.size())) {
    engine::Prefs::setInt(PrefKeys::Unlocked, int(Levels.size()) - 1);
  }
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    setActive(Levels[i], true);
    showStars(Levels[i].get(), int(i));
  }
}

void MissionSelection::playClick() const {
  MenuActions::click(ButtonClickSound);
}

void MissionSelection::takeMode(int mode) {
  setActive(AdsLoadingPanel, true);
  // The overlay covers the change of mode: the sequence switches the mode objects and refreshes
  // the lists only after kOverlaySeconds.
  startSequence(offObjectAfter(AdsLoadingPanel, kOverlaySeconds, mode));
  if (MenuActions::hasAdManager()) {
    MenuActions::hideSmallBanner();
    MenuActions::hideLargeBanner();
    MenuActions::showInterstitial();
  }
  MenuActions::logEvent(fmt::format("Mode_Selected_{}", mode));
}

void MissionSelection::Mode1Selected() {
  takeMode(1);
}

void MissionSelection::Mode2Selected() {
  if (!LevelIndex::isModeTwoOpen(engine::Prefs::getInt(PrefKeys::Unlocked))) {
    MenuActions::logEvent("User_WantTo_SelectMode_2");
    if (MasageText) {
      MasageText->gameObject()->setActive(true);
      // Blocks repeated presses while the message is up; the offObjectAfter overload without a
      // mode enables the button again.
      if (Mode2btn) Mode2btn->setInteractable(false);
      startSequence(offObjectAfter(MasageText->gameObject(), kOverlaySeconds));
    } else if (Mode2btn) {
      Mode2btn->setInteractable(false);
    }
    return;
  }
  takeMode(2);
}

engine::Sequence MissionSelection::offObjectAfter(engine::Ref<engine::GameObject> Obj, double Time,
                                                  int Mode) {
  co_await engine::waitSeconds(Time);
  setActive(Obj, false);
  // Mode 1 shows modes[0] and another value shows modes[1]. The size tests here and below let a
  // shorter vector pass without an out-of-range access.
  if (modes.size() >= 2) {
    setActive(modes[0], Mode == 1);
    setActive(modes[1], Mode != 1);
  }
  setActive(EnvirponmentPanel, false);
  AssignSlidervalues();
  if (modes.size() >= 3) setActive(modes[2], false);
}

engine::Sequence MissionSelection::offObjectAfter(engine::Ref<engine::GameObject> Obj,
                                                  double Time) {
  co_await engine::waitSeconds(Time);
  setActive(Obj, false);
  if (Mode2btn) Mode2btn->setInteractable(true);
}

void MissionSelection::Environmen_Sel(bool Snow) {
  MenuActions::click(engine::Engine::current().find("ButtonClickSound"));
  Game_Handler::Snow = Snow;
  MenuActions::logEvent("Select_Environment_Sel");
}

void MissionSelection::backtoLevel() {
  MenuActions::logEvent("Back_Environment_Sel");
}

void MissionSelection::Backtomain() {
  playClick();
}

void MissionSelection::tweenList(engine::ScrollRect& list, const Scroll& scroll) {
  engine::Tween tween =
      engine::Tweens::current().horizontalNormalizedPosition(list, scroll.end, scroll.duration);
  if (scroll.delay > 0.0) tween.setDelay(scroll.delay);
  // The tween may outlast this component, so the callback holds a Ref and tests it instead of
  // capturing this.
  tween.onComplete([self = engine::Ref<MissionSelection>(this)] {
    if (MissionSelection* mission = self.get()) mission->ActiveLastLevelsAnime();
  });
}

void MissionSelection::AssignSlidervalues() {
  UnlockedLevels = engine::Prefs::getInt(PrefKeys::Unlocked);
  for (const auto* list : {&AnimalscrollSlider, &DinoscrollSlider}) {
    // A tween of zero length puts both lists back at 0, so the scroll below starts there whatever
    // the previous position was.
    if (*list) engine::Tweens::current().horizontalNormalizedPosition(**list, 0.0f, 0.0);
  }
  const int last = Global_Scripts::LastPlayed;
  // The first three levels of either list are reached without scrolling, so the locks are drawn at
  // once. An unset -1 lands here too.
  if (last <= 2 || (last >= 20 && last <= 22)) {
    ActiveLastLevelsAnime();
    return;
  }
  const std::optional<Scroll> scroll = scrollFor(last);
  if (!scroll) return;
  const engine::Ref<engine::ScrollRect>& list =
      scroll->secondList ? DinoscrollSlider : AnimalscrollSlider;
  if (list) {
    tweenList(*list, *scroll);
  } else {
    // With no list there is no tween to complete, so the step that would follow it is called
    // directly.
    ActiveLastLevelsAnime();
  }
}

// First of two passes over the levels. With UnlockedLevels at 5, levels 0 to 4 lose their lock,
// level 5 shows its lock and replays the opening, and levels from 6 up stay locked. The buttons
// stay disabled until ActiveUnlockLevels runs.
void MissionSelection::ActiveLastLevelsAnime() {
  const int unlocked = UnlockedLevels;
  for (int i = 0; i < int(Levels.size()); ++i) {
    engine::GameObject* level = Levels[std::size_t(i)].get();
    if (!level) continue;
    engine::GameObject* lock = lockOf(level);
    if (i > unlocked) {
      show(lock, true);
      show(markerOf(level), false);
    } else if (i < unlocked) {
      show(lock, false);
    } else {
      show(lock, true);
      if (auto* opening = childOf(lock, 0)) {
        if (auto* animator = opening->getComponent<engine::Animator>()) {
          // Re-enabling replays the opening from its start.
          animator->setEnabled(false);
          animator->setEnabled(true);
        }
      }
    }
    setInteractable(level, false);
  }
  engine::Time::setTimeScale(1.0f);
  // When the newest level is also the last played one, the second pass waits so that the lock's
  // opening can be seen; otherwise it removes the lock immediately.
  if (Global_Scripts::LastPlayed == unlocked) {
    invoke("ActiveUnlockLevels", kUnlockSeconds, [this] { ActiveUnlockLevels(); });
  } else {
    ActiveUnlockLevels();
  }
}

void MissionSelection::ActiveUnlockLevels() {
  const int unlocked = UnlockedLevels;
  // With no recorded level this is -1, which matches no index, so no marker is shown.
  const int played = LevelRecords::lastPlayed().value_or(-1);
  for (int i = 0; i < int(Levels.size()); ++i) {
    engine::GameObject* level = Levels[std::size_t(i)].get();
    if (!level) continue;
    if (i > unlocked) {
      show(lockOf(level), true);
      show(markerOf(level), false);
      setInteractable(level, false);
      continue;
    }
    show(lockOf(level), false);
    setInteractable(level, true);
    // The ring marks the level last played; the highlight the one the list brought into view.
    show(markerOf(level), i == played);
    if (i == Global_Scripts::LastPlayed) highlight(level, true);
  }
}

void MissionSelection::OnBack() {
  for (const auto* list : {&AnimalscrollSlider, &DinoscrollSlider}) {
    if (*list && engine::Tweens::current().isTweening(**list)) {
      // Must come before cancelInvoke: a tween that completes runs ActiveLastLevelsAnime, which
      // may schedule ActiveUnlockLevels or call it directly. The cancel handles the first case and
      // the loop below, which disables the buttons, the second.
      engine::Tweens::current().kill(**list, true);
    }
  }
  // A lock display still waiting must not make the buttons pressable behind the player.
  cancelInvoke("ActiveUnlockLevels");
  const int unlocked = UnlockedLevels;
  for (int i = 0; i < int(Levels.size()); ++i) {
    engine::GameObject* level = Levels[std::size_t(i)].get();
    if (!level) continue;
    if (i > unlocked) {
      show(lockOf(level), true);
      show(markerOf(level), false);
    } else {
      show(lockOf(level), false);
      show(markerOf(level), false);
      if (i == Global_Scripts::LastPlayed) highlight(level, false);
    }
    setInteractable(level, false);
  }
}

void MissionSelection::SelectLevel(int index) {
  // The flag is set below as soon as a load is started, so a second tap during the wait neither
  // changes the level nor starts another load.
  if (isSceneLoading) return;
  Global_Scripts::CurrLevelIndex = index;
  setActive(loadingPanel, true);
  engine::Time::setTimeScale(1.0f);
  if (Start_button) Start_button->gameObject()->setActive(false);
  if (index <= UnlockedLevels) {
    LevelRecords::setLastPlayed(index);
    MenuActions::showInterstitial();
    Select_Env();
    isSceneLoading = true;
    startSequence(LoadScene());
  }
  playClick();
  MenuActions::logEvent(fmt::format("Select_Level_{}", LevelIndex::analyticsNumber(index)));
}

void MissionSelection::Select_Env() {
  setActive(loadingPanel, true);
  playClick();
}

void MissionSelection::Start_Game() {
  setActive(GunSelectionPanel, false);
  // Leaves the load to the menu controller, which shows its own loading panel and bar; without a
  // controller nothing is loaded.
  if (MM_Script* menu = MM_Script::instance.get()) menu->OnOK();
}

engine::Sequence MissionSelection::LoadScene() {
  co_await engine::waitSeconds(kLoadDelay);
  load_ = engine::Engine::current().scenes().loadAsync(SceneList::kGamePlayName);
  if (!load_) co_return;
  // Keeps the play scene from taking over before the bar is full.
  load_->allowActivation = false;
  while (!load_->isDone()) {
    // Stays 1 when there is no bar, so the load's progress alone then decides the switch.
    float value = 1.0f;
    if (loadingBar) {
      loadingBar->setValue(loadingBar->value() + kLoadingStep);
      value = loadingBar->value();
    }
    MenuActions::setText(loadingText, fmt::format("<size=15>{:.0f}</size>", value * 100.0f));
    // Both conditions are needed: the scene must be loaded far enough and the bar must have run
    // its course. The exact test relies on the bar capping its value at 1, since added steps could
    // otherwise pass 1 without equalling it.
    if (load_->progress() >= 0.9f && value == 1.0f) load_->allowActivation = true;
    co_await engine::nextFrame();
  }
}

}  // namespace game
