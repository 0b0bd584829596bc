/*
 * Hides a list of interface objects while the follow camera is active and restores them
 * afterwards. Work is done only on the frame the camera's state changes, and wasShowing_ carries
 * what was visible from the hiding to the return.
 */
#include "hud/BulletTimeHud.h"

#include "core/game_object.h"

namespace game {

void BulletTimeHud::lateUpdate() {
  const engine::Camera* camera = followCamera.get();
  const bool following = camera && camera->isActiveAndEnabled();
  if (following == away_) return;
  away_ = following;
  if (following) {
    // Only what was showing comes back.
    wasShowing_.assign(hidden.size(), false);
    for (std::size_t i = 0; i < hidden.size(); ++i) {
      engine::GameObject* object = hidden[i].get();
      if (!object || !object->activeSelf()) continue;
      wasShowing_[i] = true;
      object->setActive(false);
    }
    return;
  }
  // Bounded by both lists, since wasShowing_ keeps the size hidden had when the camera took over.
  for (std::size_t i = 0; i < hidden.size() && i < wasShowing_.size(); ++i) {
    if (engine::GameObject* object = hidden[i].get(); object && wasShowing_[i]) {
      object->setActive(true);
    }
  }
}

}  // namespace game
