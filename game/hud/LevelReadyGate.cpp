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
  const bool pending = nav && nav->meshPending();
  // Touches the button only as the level starts and stops loading, so whatever else sets it
  // keeps its say the rest of the time.
  if (pending == holding_) return;
  holding_ = pending;
  button->setInteractable(!pending);
}

}  // namespace game
