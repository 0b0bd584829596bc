/*
 * Repaints the label and face from the toggle every frame.
 */
#include "menus/ToggleState.h"

#include "scenes/MenuStyle.h"

namespace game {

bool ToggleState::showsOn() const {
  const engine::Toggle* source = toggle.get();
  // A mute that is on compares true with true and reads OFF, as does a missing toggle.
  return source && source->isOn() != flagMeansOff;
}

void ToggleState::lateUpdate() {
  const bool on = showsOn();
  if (engine::Text* text = label.get()) text->setText(on ? "ON" : "OFF");
  if (engine::Image* image = face.get()) image->color = on ? MenuStyle::kGreen : MenuStyle::kGrey;
}

}  // namespace game
