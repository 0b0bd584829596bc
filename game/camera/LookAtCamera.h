#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "render/camera.h"

namespace game {

// Class representing a marker or label in the world that turns its forward direction toward
// a camera (the main camera unless one is given): every frame, or once at start when
// `lookOnlyOnAwake` is set.
class LookAtCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(LookAtCamera)

  // The camera faced; the main camera when left empty.
  engine::Ref<engine::Camera> lookAtCamera;
  // Face the camera once at start instead of every frame.
  bool lookOnlyOnAwake = false;

  // Turns toward the camera now.
  void LookCam();

 protected:
  void onStart() override;
  void update() override;
};

}  // namespace game
