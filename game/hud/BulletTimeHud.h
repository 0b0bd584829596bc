#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "render/camera.h"

namespace game {

// Class representing the interface stepping aside while a shot is followed in bullet time:
// the objects it holds (the rifle's buttons, the thermal button, the crosshair and the aim
// ray's read-outs) hide while the follow camera shows, so that the picture is the bullet's
// and the animal's, and come back with the scope.
class BulletTimeHud final : public engine::Behaviour {
  ENGINE_COMPONENT(BulletTimeHud)

  // The bullet-time camera whose showing sends the interface away.
  engine::Ref<engine::Camera> followCamera;
  // What steps aside.
  std::vector<engine::Ref<engine::GameObject>> hidden;

 protected:
  // After the rifle's own frame-end work, which switches the cameras.
  void lateUpdate() override;

 private:
  bool away_ = false;
  std::vector<bool> wasShowing_;
};

}  // namespace game
