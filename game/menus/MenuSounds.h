#pragma once

#include "audio/audio_source.h"
#include "core/component.h"
#include "core/ref.h"
#include "ui/button.h"

namespace game {

// Class representing the menus' sound: the music loop, which plays unless the settings turn
// the music off, and the interface click of the buttons handed to it. Both are generated
// like the game's other sounds, and the sound setting silences them with everything else.
class MenuSounds final : public engine::Behaviour {
  ENGINE_COMPONENT(MenuSounds)

  // The button clicks when pressed.
  void clickOn(engine::Button& button);

 protected:
  void onCreate() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> music_;
  engine::Ref<engine::AudioSource> click_;
};

}  // namespace game
