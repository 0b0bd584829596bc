#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/toggle.h"

namespace game {

// Class representing what a settings toggle shows: "ON" on green or "OFF" on grey for the
// thing it names, so the player reads the state at a glance. A toggle whose flag means the
// thing is off (a mute) shows the thing's state, not the flag's.
class ToggleState final : public engine::Behaviour {
  ENGINE_COMPONENT(ToggleState)

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> face;
  // The toggle's flag is on while the thing it names is off.
  bool flagMeansOff = false;

  // What the toggle shows now: true for "ON".
  bool showsOn() const;

 protected:
  void lateUpdate() override;
};

}  // namespace game
