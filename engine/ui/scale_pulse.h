#pragma once

#include "core/component.h"
#include "core/transform.h"

namespace engine {

// Class representing the gentle grow-and-shrink that draws the eye to a widget (the level
// last played). While enabled it scales its object between its scale when enabled and
// (1 + amount) times that, once per period; disabling it puts the scale back.
class ScalePulse final : public Behaviour {
  ENGINE_COMPONENT(ScalePulse)

  ScalePulse() = default;
  // Copies keep the configuration, not a pulse in progress.
  ScalePulse(const ScalePulse& other);

  // Extra scale at the peak, as a fraction.
  float amount = 0.1f;
  // Seconds per grow-and-shrink.
  float period = 1.0f;
  // Runs on real time, so it keeps pulsing while the game is slowed or paused.
  bool realTime = true;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  vec3 baseScale_{1.0f};
  double elapsed_ = 0.0;
  bool running_ = false;
};

}  // namespace engine
