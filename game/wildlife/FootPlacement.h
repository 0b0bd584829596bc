#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "core/transform.h"
#include "physics/terrain_collider.h"

namespace game {

// Class setting an animal's feet on the ground it stands on. After the clips have posed the
// model in a frame, it reads the terrain's height under each foot, fits a plane through
// those heights and turns and lifts the stance (the pivot the skeleton hangs from) onto it,
// so on a slope the front feet stand higher or lower than the hind ones instead of sinking
// in or floating. Feet side by side (two legs) set only the sideways tilt. A few height
// reads per animal per frame. It is only for the picture: the stance is level again after
// drawing, so the hit zones, the animal's position, mover and heading are left alone.
class FootPlacement final : public engine::Behaviour {
  ENGINE_COMPONENT(FootPlacement)

  // The pivot it turns and lifts: a child of this object's model that carries the skeleton.
  engine::Ref<engine::Transform> Stance;
  // Where the feet stand at rest, as (x, z) in the model's space in metres (+z ahead); up
  // to eight are read.
  std::vector<engine::vec2> Feet;
  // The steepest slope it follows, in degrees; steeper ground is met only this far.
  float MaxTiltDegrees = 30.0f;
  // How far it lifts or lowers the stance to meet the ground, in metres.
  float MaxShift = 0.3f;

  // The ground's plane under the feet, in the model's space: its height at the model's
  // origin and its rise per metre along x and z. False without a terrain or feet.
  bool groundUnderFeet(float& height, float& riseX, float& riseZ) const;

 protected:
  void onStart() override;
  void lateUpdate() override;

 private:
  engine::Ref<engine::TerrainCollider> terrain_;
};

}  // namespace game
