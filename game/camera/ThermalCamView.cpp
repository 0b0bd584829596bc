/*
 * Copies one camera's zoom to another each frame, doing nothing while either is missing.
 */
#include "camera/ThermalCamView.h"

#include "core/game_object.h"

namespace game {

void ThermalCamView::lateUpdate() {
  auto* own = gameObject()->getComponent<engine::Camera>();
  if (!own || !NormalCam) return;
  own->setFieldOfView(NormalCam->fieldOfView());
}

}  // namespace game
