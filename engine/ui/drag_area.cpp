/*
 * Turns a drag's pixel movement into virtual axis input, measured against the screen height.
 */
#include "ui/drag_area.h"

#include "core/game_object.h"
#include "input/input_system.h"
#include "ui/ui_system.h"

namespace engine {

void DragArea::onPointerDrag(const PointerEventData& event) {
  const float height = UiSystem::screenSize().y;
  if (height <= 0.0f) return;
  // With 50 units and a height of 1000, a 20-pixel move adds 1 unit.
  const float unitsPerPixel = unitsPerScreenHeight / height;
  InputSystem& input = InputSystem::of(gameObject()->engine());
  input.addToAxis(horizontalAxis, event.delta.x * unitsPerPixel);
  input.addToAxis(verticalAxis, event.delta.y * unitsPerPixel);
}

}  // namespace engine
