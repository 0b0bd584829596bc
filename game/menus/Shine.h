#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/image.h"

namespace game {

// Class representing the shine that sweeps across a highlighted card or button: a slanted
// streak of light crosses it from left to right, fading in and out, then rests a moment
// before the next pass. It runs in real time, so it sweeps in a paused menu too.
class Shine final : public engine::Behaviour {
  ENGINE_COMPONENT(Shine)

  // The streak: an image child whose anchors the sweep moves.
  engine::Ref<engine::Image> streak;
  // Seconds of one crossing, and of the rest after it.
  float crossSeconds = 0.9f;
  float restSeconds = 1.6f;
  // Brightest alpha of the streak, midway.
  float brightest = 0.45f;

  // Where the streak is across its parent (0 left edge, 1 right edge) and how bright, at
  // `seconds` into the sweep's cycle.
  static void at(float seconds, float cross, float rest, float& across, float& share);

 protected:
  void update() override;

 private:
  float seconds_ = 0.0f;
};

}  // namespace game
