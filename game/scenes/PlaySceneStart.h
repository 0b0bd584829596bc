#pragma once

#include "core/component.h"

namespace game {

// Class representing the play scene's first act: once the level controller exists, it
// collects the spawn points and spawns the level's animals through the controller's own
// operations, as the scene is meant to; a mission layout's own spawner does it instead.
class PlaySceneStart final : public engine::Component {
  ENGINE_COMPONENT(PlaySceneStart)

 protected:
  void onCreate() override;
};

}  // namespace game
