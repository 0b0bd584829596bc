#pragma once

#include <vector>

#include "camera/FreeLookCamFor_Gun.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "render/camera.h"
#include "ui/rect_transform.h"

namespace game {

// Class representing the stage of the rifle shop's inspection view: it shows the one rifle
// model that the touch rig turns and hides the others, and runs the stage's camera only
// while the shop panel is shown.
class RifleStage : public engine::Behaviour {
  ENGINE_COMPONENT(RifleStage)

  std::vector<engine::Ref<engine::GameObject>> models;
  engine::Ref<FreeLookCamFor_Gun> rig;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> shopPanel;
  // The part of the screen the camera draws into follows this rectangle (the drag area over
  // the view), wherever the screen's shape puts it.
  engine::Ref<engine::RectTransform> view;

 protected:
  void lateUpdate() override;
};

}  // namespace game
