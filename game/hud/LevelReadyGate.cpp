#include "hud/LevelReadyGate.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "nav/nav_system.h"
#include "ui/selectable.h"

namespace game {

void LevelReadyGate::onEnable() {
  apply();
}

void LevelReadyGate::update() {
  apply();
}

void LevelReadyGate::apply() {
  auto* button = getComponent<engine::Selectable>();
  if (!button) return;
  const engine::NavSystem* nav = gameObject()->engine().system<engine::NavSystem>();
  const bool ready = !nav || !nav->meshPending();
  if (button->interactable() != ready) button->setInteractable(ready);
}

}  // namespace game
