#pragma once

#include <string>

#include "core/component.h"
#include "ui/pointer_handler.h"

namespace engine {

// Class representing the on-screen area a finger drags across to look around. Its rectangle
// catches presses like any widget (it needs no graphic); a drag that begins on it, and not on
// a button or other widget above it, feeds the virtual axes "Mouse X" and "Mouse Y" with the
// drag's movement each frame, and only that frame.
//
// Unit: one axis unit is 1/`unitsPerScreenHeight` of the screen height, so a drag across
// the full screen height gives `unitsPerScreenHeight` units whatever the resolution (at the
// camera rigs' 1.5 degrees per unit, the default 50 turns the view 75 degrees). Moving right
// and up give positive values.
class DragArea final : public Component, public PointerHandler {
  ENGINE_COMPONENT(DragArea)

  float unitsPerScreenHeight = 50.0f;
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";

  void onPointerDrag(const PointerEventData& event) override;
};

}  // namespace engine
