#pragma once

#include <optional>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "services/camera_noise.h"

namespace game {

// Class representing a drift of its object around the world position it started at, on
// smooth noise: a slow wide sway plus a quick small jitter along x and y, never leaving the
// plane of its start and never farther than bigRadius + smallRadius along either axis. The
// noise advances with the scaled frame time, so a frozen clock holds the object still.
class CameraShake final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraShake)

  // Amplitude (metres) and noise speed of the slow drift, then of the fast jitter.
  float bigRadius = 3.0f;
  float bigSpeed = 0.5f;
  float smallRadius = 0.5f;
  float smallSpeed = 2.0f;
  // The object moved; its own object once started.
  engine::Ref<engine::GameObject> myTransform;
  // World position at start.
  engine::vec3 initPos{0.0f};

 protected:
  void onStart() override;
  void update() override;

 private:
  struct Walks {
    engine::NoiseSource bigX, bigY, smallX, smallY;
  };
  std::optional<Walks> noise_;
};

}  // namespace game
