/*
 * Polls the shop panel and the touch rig once a frame in the late update and applies what it
 * finds.
 */
#include "menus/RifleStage.h"

#include "core/screen.h"

namespace game {

void RifleStage::lateUpdate() {
  const bool open = shopPanel && shopPanel->activeInHierarchy();
  if (camera) camera->setEnabled(open);
  const engine::vec2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
  if (camera && view && screen.x > 0.0f && screen.y > 0.0f) {
    const engine::Rect rect = view->screenRect();
    // The camera's rect is in shares of the screen: x 480 on a 1920-pixel width becomes 0.25.
    camera->setRect(
        {rect.x / screen.x, rect.y / screen.y, rect.width / screen.x, rect.height / screen.y});
  }
  const engine::GameObject* turned = rig ? rig->ObjtoRotate.get() : nullptr;
  for (const auto& model : models) {
    if (model) model->setActive(open && model.get() == turned);
  }
}

}  // namespace game
