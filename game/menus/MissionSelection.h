#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "ui/button.h"
#include "ui/scroll_rect.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace engine {
class AsyncLoad;
}

namespace game {

// Class representing the mission-selection screen of the menu: the choice of a mode and an
// environment, and the two horizontally scrolling lists of 20 level buttons each (levels 0
// to 19 and 20 to 39). A refresh scrolls the list to the level last played, plays the
// lock-opening animation on a newly opened level and then makes the open levels pressable,
// the one brought into view pulsing and the one played last marked. Choosing an open level stores
// it for the play scene and loads the play scene behind a loading bar.
//
// Each level button carries a button, an animator (the highlight) and a scale pulse, and at
// least three children: 1 the lock overlay (its child 0 animates the lock opening when
// enabled), 2 the marker of the level played last; a child "Stars" shows the best stars of
// a won level.
class MissionSelection : public engine::Behaviour {
  ENGINE_COMPONENT(MissionSelection)

  // Where a list scrolls to for a level last played, over how long and after what wait.
  struct Scroll {
    bool secondList = false;
    float end = 0.0f;
    double duration = 0.0;
    double delay = 0.0;
  };
  // The scroll for a `LastPlayed` value; none for values that need no scroll.
  static std::optional<Scroll> scrollFor(int lastPlayed);

  // Seconds the ad overlay stays when a mode is taken, and the mode-2 lock message.
  static constexpr double kOverlaySeconds = 4.0;
  // Seconds the lock-opening animation plays before the levels become pressable.
  static constexpr double kUnlockSeconds = 3.0;
  // Seconds before the play scene's load begins.
  static constexpr double kLoadDelay = 3.0;
  // Added to the loading bar per frame.
  static constexpr float kLoadingStep = 0.005f;
  // The colours of a level's earned and missing best stars.
  static constexpr engine::vec4 kEarnedStar{1.0f, 0.84f, 0.3f, 1.0f};
  static constexpr engine::vec4 kMissingStar{0.1f, 0.12f, 0.11f, 0.75f};

  engine::Ref<engine::Text> cash;
  engine::Ref<engine::Text> loadingText;
  // Its object is the message that mode 2 is still locked.
  engine::Ref<engine::Text> MasageText;
  engine::Ref<engine::GameObject> GunSelectionPanel;
  engine::Ref<engine::GameObject> EnvirponmentPanel;
  // [0] the mode-1 list, [1] the mode-2 list, [2] the mode choice.
  std::vector<engine::Ref<engine::GameObject>> modes;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> AdsLoadingPanel;
  // The level buttons in index order.
  std::vector<engine::Ref<engine::GameObject>> Levels;
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::ScrollRect> AnimalscrollSlider;
  engine::Ref<engine::ScrollRect> DinoscrollSlider;
  engine::Ref<engine::Button> Mode2btn;
  engine::Ref<engine::GameObject> ButtonClickSound;
  engine::Ref<engine::GameObject> BackMain;
  engine::Ref<engine::Button> Start_button;
  // A play-scene load is under way.
  bool isSceneLoading = false;
  // "Unlocked" as read at the last refresh.
  int UnlockedLevels = 0;

  // The buttons' operations.
  void Mode1Selected();
  void Mode2Selected();
  void Environmen_Sel(bool Snow);
  void backtoLevel();
  void Backtomain();
  void SelectLevel(int index);
  void Select_Env();
  void Start_Game();
  void OnBack();

  // Refreshes both lists and brings the last played level into view.
  void AssignSlidervalues();
  // The two stages of the lock display.
  void ActiveLastLevelsAnime();
  void ActiveUnlockLevels();

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  void Start_();
  void playClick() const;
  void takeMode(int mode);
  engine::Sequence offObjectAfter(engine::Ref<engine::GameObject> Obj, double Time, int Mode);
  engine::Sequence offObjectAfter(engine::Ref<engine::GameObject> Obj, double Time);
  engine::Sequence LoadScene();
  void tweenList(engine::ScrollRect& list, const Scroll& scroll);

  std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace game
