#pragma once

#include <string>

#include "core/component.h"

namespace game {

// Class representing a performance read-out in the top-left corner: its job is to smooth
// the frame time and draw it, with the frame rate it stands for, as an overlay label.
class fpsDisplay : public engine::Behaviour {
  ENGINE_COMPONENT(fpsDisplay)

  // Share of the gap to the latest frame time closed each frame.
  static constexpr float kSmoothing = 0.1f;

  // Smoothed scaled frame time, in seconds.
  float deltaTime = 0.0f;

  // The read-out for a smoothed frame time in seconds, as "16.7 ms (60 fps)".
  static std::string readout(float frameSeconds);

 protected:
  void update() override;
  void onOverlay() override;
};

}  // namespace game
