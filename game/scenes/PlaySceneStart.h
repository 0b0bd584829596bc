#pragma once

#include "core/component.h"

namespace game {

// Class representing the play scene's first act: once the level controller exists, it
// collects the spawn points and spawns the level's animals through the controller's own
// operations, as the scene is meant to; a mission layout's own spawner does it instead. Of
// the spawned animals that can turn on the hunter, the first `predators` keep that
// instinct; the others stay passive roamers.
class PlaySceneStart final : public engine::Component {
  ENGINE_COMPONENT(PlaySceneStart)

  // How many spawned animals may turn aggressive.
  int predators = 0;

 protected:
  void onCreate() override;
};

}  // namespace game
