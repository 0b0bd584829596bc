#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "render/camera.h"

namespace game {

// Class representing the animal camera's zoom: it keeps the field of view of the camera on
// its object equal to that of the normal camera, so the thermal picture zooms with the
// scope. It copies after every per-frame step, so a zoom is followed in the same frame.
class ThermalCamView final : public engine::Behaviour {
  ENGINE_COMPONENT(ThermalCamView)

  // The camera whose field of view is copied.
  engine::Ref<engine::Camera> NormalCam;

 protected:
  void lateUpdate() override;
};

}  // namespace game
