/*
 * Matches each model against the rig's turned object every frame; with no rig, or no shop panel,
 * all models are hidden.
 */
#include "menus/RifleStage.h"

namespace game {

void RifleStage::lateUpdate() {
  const bool open = shopPanel && shopPanel->activeInHierarchy();
  if (camera) camera->setEnabled(open);
  const engine::GameObject* turned = rig ? rig->ObjtoRotate.get() : nullptr;
  for (const auto& model : models) {
    if (model) model->setActive(open && model.get() == turned);
  }
}

}  // namespace game
