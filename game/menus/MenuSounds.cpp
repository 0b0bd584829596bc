/*
 * Creates two audio sources, a looping one for the music and one on a child object for clicks,
 * then checks the music setting every frame and starts or stops the loop to match.
 */
#include "menus/MenuSounds.h"

#include "content/SoundBank.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "menus/SettingPanel.h"

namespace game {

namespace {

constexpr float kMusicVolume = 0.45f;

}  // namespace

void MenuSounds::onCreate() {
  engine::GameObject* self = gameObject();
  auto* music = self->addComponent<engine::AudioSource>();
  music->setClip(SoundBank::get().clip("menu_music"));
  music->setLoop(true);
  music->setVolume(kMusicVolume);
  music_ = music;
  engine::GameObject* clicker = engine::Engine::current().createObject("MenuClick", transform());
  auto* click = clicker->addComponent<engine::AudioSource>();
  click->setClip(SoundBank::get().clip("ui_click"));
  click_ = click;
}

// Call after onCreate: the listener keeps the click source as it is now, through a Ref, so a press
// plays nothing once the source is gone.
void MenuSounds::clickOn(engine::Button& button) {
  engine::Ref<engine::AudioSource> click = click_;
  button.onClick.addListener([click] {
    if (engine::AudioSource* source = click.get()) source->play();
  });
}

void MenuSounds::update() {
  engine::AudioSource* music = music_.get();
  if (!music) return;
  // The music setting's flag is on while the music is off.
  const bool wanted = !SettingPanel::ismusic;
  if (wanted && !music->isPlaying()) music->play();
  if (!wanted && music->isPlaying()) music->stop();
}

}  // namespace game
