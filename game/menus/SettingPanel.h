#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "ui/slider.h"
#include "ui/toggle.h"

namespace game {

// Class representing the menu's settings panel: a slider that sets the graphics quality
// level (0 to 3) and two switches, sound (muting all game audio) and music. The two flags
// are process-wide; the panel shows their state and the current level when it opens.
class SettingPanel : public engine::Behaviour {
  ENGINE_COMPONENT(SettingPanel)

  // Sound muted; false at process start.
  static bool issound;
  // The music flag; false at process start.
  static bool ismusic;

  // The quality slider; its whole-number value is a quality level.
  engine::Ref<engine::Slider> MySLider;
  // The switches that show the two flags (optional).
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;

  // The slider moved: its value, truncated toward zero, becomes the quality level.
  void QualityFun();
  // Flips the music flag.
  void Musicfun();
  // Flips the sound flag and pauses (muted) or resumes all game audio.
  void Soundfun();

 protected:
  void onEnable() override;
};

}  // namespace game
