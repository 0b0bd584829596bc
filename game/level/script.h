#pragma once

#include "core/component.h"

namespace game {

// Class representing the turning sky: each frame the sky material's "_Rotation" is the play
// time since the game started, in seconds, so the clouds move one degree per second of
// scaled time and stand nearly still while play is frozen.
class script final : public engine::Behaviour {
  ENGINE_COMPONENT(script)

 protected:
  void update() override;
};

}  // namespace game
