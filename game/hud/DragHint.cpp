/*
 * Shows a hint label during the hunt until the first movement on a mouse axis sets learned.
 */
#include "hud/DragHint.h"

#include "input/input.h"
#include "state/Global_Scripts.h"

namespace game {

void DragHint::update() {
  if (engine::Input::getAxis("Mouse X") != 0.0f || engine::Input::getAxis("Mouse Y") != 0.0f) {
    learned = true;
  }
  if (engine::Text* shown = label.get()) shown->setEnabled(!learned && Global_Scripts::GameStarted);
}

}  // namespace game
