/*
 * Links the panel's controls to the engine's quality level and audio pause and to two static
 * flags. Opening the panel copies that state into the controls, and the handlers carry changes the
 * other way.
 */
#include "menus/SettingPanel.h"

#include "audio/audio.h"
#include "core/log.h"
#include "core/statics.h"
#include "render/quality_settings.h"

namespace game {

bool SettingPanel::issound = false;
bool SettingPanel::ismusic = false;

namespace {

const engine::StaticReset reset{[] {
  SettingPanel::issound = false;
  SettingPanel::ismusic = false;
}};

}  // namespace

void SettingPanel::onEnable() {
  // Show the state as it is, without acting on it again.
  if (MySLider) MySLider->setValueWithoutNotify(float(engine::QualitySettings::qualityLevel()));
  // The handlers flip their flags without reading the switch, so a notification reaching them from
  // here would invert the state.
  if (soundToggle) soundToggle->setIsOnWithoutNotify(issound);
  if (musicToggle) musicToggle->setIsOnWithoutNotify(ismusic);
}

void SettingPanel::QualityFun() {
  if (!MySLider) return;
  const int level = int(MySLider->value());
  engine::Log::info("quality level {}", level);
  engine::QualitySettings::setQualityLevel(level, true);
}

void SettingPanel::Musicfun() {
  ismusic = !ismusic;
}

void SettingPanel::Soundfun() {
  issound = !issound;
  engine::Audio::setPaused(issound);
}

}  // namespace game
