#include "hud/success_Panel.h"

#include <algorithm>
#include <cstddef>

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "core/time.h"
#include "ui/button.h"
#include "ui/image.h"

namespace game {

void success_Panel::onStart() {
  showWaitingStage();
}

void success_Panel::onEnable() {
  showWaitingStage();
  StarCount = std::min(StarCount, 3);
  for (int i = 0; i < StarCount; ++i) {
    const auto index = std::size_t(i);
    // Stars shown by an earlier opening stay shown; only the earned ones are switched on.
    if (index < stars.size() && stars[index]) {
      if (auto* image = stars[index]->getComponent<engine::Image>()) image->setEnabled(true);
    }
    if (index < Sounds.size() && Sounds[index]) {
      if (auto* source = Sounds[index]->getComponent<engine::AudioSource>()) {
        source->setEnabled(true);
      }
    }
  }
  setButtonsInteractable(false);
  startSequence(activeatePanel());
}

void success_Panel::onDisable() {
  // A panel shown again starts its stages afresh; the old sequence must not unlock the
  // buttons of the new showing early.
  stopAllSequences();
}

engine::Sequence success_Panel::activeatePanel() {
  // Both stages are measured from the opening, so the frame that ends the first does not
  // lengthen the second.
  const double openedAt = engine::Time::realtimeSinceStartup();
  co_await engine::waitRealSeconds(kWaitingSeconds);
  if (AnimPanel) AnimPanel->setActive(true);
  if (LoadingPanel) LoadingPanel->setActive(false);
  co_await engine::waitRealSeconds(openedAt + kWaitingSeconds + kLockedSeconds -
                                   engine::Time::realtimeSinceStartup());
  setButtonsInteractable(true);
}

void success_Panel::showWaitingStage() {
  if (LoadingPanel) LoadingPanel->setActive(true);
  if (AnimPanel) AnimPanel->setActive(false);
}

void success_Panel::setButtonsInteractable(bool interactable) {
  for (const auto& entry : buttons) {
    if (!entry) continue;
    if (auto* button = entry->getComponent<engine::Button>()) button->setInteractable(interactable);
  }
}

}  // namespace game
