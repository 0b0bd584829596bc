/*
 * Draws a one-line warning over the scene on every frame in which the preference store reports
 * that it is not saving. It keeps no state of its own, so the line goes once the store's report
 * clears.
 */
#include "hud/SaveNotice.h"

#include <algorithm>

#include "core/screen.h"
#include "prefs/pref_store.h"
#include "ui/overlay.h"

namespace game {

SaveNotice& SaveNotice::of(engine::Engine& engine) {
  if (SaveNotice* existing = engine.system<SaveNotice>()) return *existing;
  return engine.addSystem<SaveNotice>(engine);
}

void SaveNotice::render() {
  const engine::PrefStore* store = engine_.system<engine::PrefStore>();
  if (!store || !store->notSaving()) return;
  const float width = float(engine::Screen::width());
  const float height = float(engine::Screen::height());
  // Small, in the lower left corner where the look-around area has no buttons, and readable
  // on a phone.
  const float lineHeight = std::max(14.0f, height * 0.03f);
  engine::LabelStyle style;
  // Sizes follow the screen height: at 1080 pixels the line is 32.4 high and the font 25. Below
  // about 467 pixels the line stays at 14.
  style.fontSize = int(lineHeight * 0.8f);
  style.color = engine::vec4{1.0f, 0.55f, 0.45f, 0.9f};
  style.alignment = engine::TextAlignment::LowerLeft;
  style.wrap = false;
  const float margin = lineHeight * 0.4f;
  engine::Overlay::label({margin, height - lineHeight - margin, width - margin, lineHeight}, kText,
                         style);
}

}  // namespace game
