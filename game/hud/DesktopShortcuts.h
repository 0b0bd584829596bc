#pragma once

#include <string_view>

#include "core/component.h"

namespace game {

// Class representing the desktop's shortcuts for the play scene's on-screen controls. Its
// job is to press the button a finger would, and only when that button is on screen and
// usable: Space fires, R reloads, Z raises or lowers the scope, T switches thermal vision on, P or
// Escape pauses and resumes. The mouse wheel steps the zoom slider while the scope is up. Every
// control stays on screen too: a phone has no keyboard.
class DesktopShortcuts final : public engine::Behaviour {
  ENGINE_COMPONENT(DesktopShortcuts)

  // Presses the named button as a tap on it would; false when it is hidden or locked.
  static bool press(std::string_view buttonName);

 protected:
  void update() override;
};

}  // namespace game
