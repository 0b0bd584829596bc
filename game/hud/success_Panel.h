#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "core/sequence.h"

namespace engine {
class GameObject;
}

namespace game {

// Class representing the success panel of a won level: its job is to open in two stages, a
// waiting stage and then the animated result with its stars, and to keep the panel's buttons
// locked until the result has been on screen a while. Its waits are in real time, because
// the game runs almost frozen while the panel is up.
class success_Panel : public engine::Behaviour {
  ENGINE_COMPONENT(success_Panel)

  // How long the waiting stage lasts, in seconds of real time.
  static constexpr double kWaitingSeconds = 3.0;
  // How long the result stays up before the buttons take taps, in seconds of real time.
  static constexpr double kLockedSeconds = 5.0;

  // Stars to show, written by the interface before the panel opens; above 3 counts as 3.
  int StarCount = 0;
  // Shown during the waiting stage.
  engine::Ref<engine::GameObject> LoadingPanel;
  // The animated result, shown after the waiting stage.
  engine::Ref<engine::GameObject> AnimPanel;
  // Star i is shown by enabling the image on entry i.
  std::vector<engine::Ref<engine::GameObject>> stars;
  // Entry i carries the audio source of star i's sound.
  std::vector<engine::Ref<engine::GameObject>> Sounds;
  // The panel's buttons, locked while it opens.
  std::vector<engine::Ref<engine::GameObject>> buttons;

  // Waits out the waiting stage, shows the result, then unlocks the buttons.
  engine::Sequence activeatePanel();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

 private:
  void showWaitingStage();
  void setButtonsInteractable(bool interactable);
};

}  // namespace game
