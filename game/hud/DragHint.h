#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/text.h"

namespace game {

// Class representing the "< drag to look around >" hint under the crosshair. Its job is to
// teach the drag once: the hint shows only while the hunt is on (never under the briefing or
// a result panel), and goes for good, for the rest of the level, after the player's first
// drag across the aiming area.
class DragHint final : public engine::Behaviour {
  ENGINE_COMPONENT(DragHint)

  // The hint's label.
  engine::Ref<engine::Text> label;
  // The player has dragged once.
  bool learned = false;

 protected:
  void update() override;
};

}  // namespace game
