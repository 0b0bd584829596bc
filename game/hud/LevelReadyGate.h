#pragma once

#include "core/component.h"

namespace game {

// Class representing the hold on a briefing's start button while the level is still being
// made ready (its navigation mesh built off the frame): the button does nothing until the
// level is ready, so the countdown, which starts with the button, never runs while the
// animals cannot move yet. Sits on the button.
class LevelReadyGate : public engine::Behaviour {
  ENGINE_COMPONENT(LevelReadyGate)

 protected:
  void onEnable() override;
  void update() override;

 private:
  void apply();

  // Whether the gate holds the button now.
  bool holding_ = false;
};

}  // namespace game
