/*
 * Builds three overlays for a menu canvas in code: a loading screen, the daily-reward calendar and
 * the settings box. The last two lay a dialog on a full-canvas shade, add a controller component
 * (DailyRewards or SettingPanel), store the finished widgets in its fields and point the button,
 * slider and switch listeners at it. UiBuilder::portrait gives a widget a second placement for
 * upright screens. All three panels end inactive, so a caller or controller has to activate them.
 */
#include "scenes/MenuPanels.h"

#include <algorithm>

#include <fmt/format.h>

#include "menus/DailyRewards.h"
#include "menus/Dailyreward.h"
#include "menus/MenuData.h"
#include "menus/SettingPanel.h"
#include "menus/ToggleState.h"
#include "render/quality_settings.h"
#include "scenes/AdsBuilder.h"
#include "scenes/LevelThumbnail.h"
#include "scenes/MenuStyle.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/toggle.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using engine::vec2;

// The dialogs below are made children of this fill, so deactivating it takes the dimming and the
// dialog away together.
GameObject* shade(UiBuilder& ui, GameObject* parent, const std::string& name) {
  GameObject* fill = ui.fill(name, parent);
  fill->addComponent<engine::Image>()->color = MenuStyle::kShade;
  return fill;
}

// A settings row: the thing's name, and a switch reading "ON" or "OFF" on its own colour.
engine::Toggle* toggle(UiBuilder& ui, GameObject* parent, const std::string& name,
                       const std::string& label, float y, bool flagMeansOff) {
  ui.text(name + "Label", parent, UiBuilder::kCenter, {-120, y}, {300, 50}, label, 30,
          TextAlignment::MiddleLeft, MenuStyle::kPale);
  engine::Image* box =
      ui.image(name, parent, UiBuilder::kCenter, {170, y}, {140, 56}, MenuStyle::kGrey, "button");
  auto* widget = box->gameObject()->addComponent<engine::Toggle>();
  widget->targetGraphic = box;
  auto* state = box->gameObject()->addComponent<ToggleState>();
  state->toggle = widget;
  state->face = box;
  // True when the toggle's on state is a mute: ToggleState then has to read the flag the other way
  // round to show ON or OFF.
  state->flagMeansOff = flagMeansOff;
  state->label = ui.text("State", box->gameObject(), UiBuilder::kCenter, {0, 0}, {140, 56}, "", 28,
                         TextAlignment::MiddleCenter, MenuStyle::kPale);
  return widget;
}

}  // namespace

GameObject* MenuPanels::loadingScreen(UiBuilder& ui, GameObject* canvas, const std::string& name,
                                      const std::string& title) {
  GameObject* panel = ui.fill(name, canvas);
  // Not quite opaque: at 0.97 alpha a trace of the menu still shows through.
  panel->addComponent<engine::Image>()->color = {0.02f, 0.03f, 0.03f, 0.97f};
  UiBuilder::portrait(ui.text("Title", panel, UiBuilder::kCenter, {0, 60}, {900, 70}, title, 46,
                              TextAlignment::MiddleCenter, MenuStyle::kGold),
                      UiBuilder::kCenter, {0, 60}, {680, 70});
  // The wait for the hunt carries the top banner, gone again with the screen.
  AdsBuilder::placement(panel, AdsStates::SmallBanner, AdsStates::HideSmallBanner);
  panel->setActive(false);
  return panel;
}

// Returns the holder, which stays active, and not the panel, which starts hidden. The panel is
// reached through DailyRewards::panel.
GameObject* MenuPanels::dailyReward(UiBuilder& ui, GameObject* canvas) {
  GameObject* holder = ui.group("DailyRewards", canvas, UiBuilder::kCenter, {0, 0}, {1, 1});
  auto* rewards = holder->addComponent<DailyRewards>();
  // Set before the cells are built, because the loop below reads its size and records back from
  // the component.
  rewards->calendar = MenuData::get().dailyRewards;
  // Not a repeat of the component above: Dailyreward and DailyRewards are two classes, and both
  // sit on the holder.
  holder->addComponent<Dailyreward>();

  GameObject* panel = shade(ui, canvas, "DailyRewardPanel");
  GameObject* box =
      ui.panel("DailyBox", panel, UiBuilder::kCenter, {0, 0}, {1160, 460}, MenuStyle::kPanel);
  // On a portrait screen the days stand in two rows, four above three.
  constexpr int kPortraitRow = 4;
  UiBuilder::portrait(box, UiBuilder::kCenter, {0, 0}, {680, 700});
  UiBuilder::portrait(ui.text("Title", box, UiBuilder::kTop, {0, -24}, {1000, 60}, "DAILY REWARD",
                              44, TextAlignment::MiddleCenter, MenuStyle::kGold),
                      UiBuilder::kTop, {0, -24}, {640, 60});
  const int days = int(rewards->calendar.size());
  // A card is 140 wide, so this leaves 16 between neighbours. Seven days span 6 * 156 + 140 = 1076
  // and fit the 1160 box.
  const float step = 156.0f;
  for (int i = 0; i < days; ++i) {
    const DailyRewardRecord& day = rewards->calendar[std::size_t(i)];
    // Centres the row on the box. With seven days the first card stands at -468, the fourth at 0
    // and the last at 468.
    const float x = (float(i) - float(days - 1) / 2.0f) * step;
    GameObject* cell = ui.panel(fmt::format("Day{}", i + 1), box, UiBuilder::kCenter, {x, 20},
                                {140, 180}, MenuStyle::kCard);
    const int row = i / kPortraitRow;
    // The last row may be short and is centred by its own count. For seven days row 0 holds 4 and
    // starts at x -234; row 1 holds 3 and starts at -156. Rows are 200 apart for cards 180 high.
    const int inRow = std::min(kPortraitRow, days - row * kPortraitRow);
    UiBuilder::portrait(
        cell, UiBuilder::kCenter,
        {(float(i % kPortraitRow) - float(inRow - 1) / 2.0f) * step, 150.0f - 200.0f * float(row)},
        {140, 180});
    // Four units larger than the card on each side, which gives the current day a glowing rim.
    GameObject* today =
        ui.panel("Today", cell, UiBuilder::kCenter, {0, 0}, {148, 188}, {1.0f, 0.84f, 0.3f, 0.35f});
    today->setActive(false);
    ui.text("DayLabel", cell, UiBuilder::kTop, {0, -10}, {130, 36}, fmt::format("DAY {}", i + 1),
            24, TextAlignment::MiddleCenter, MenuStyle::kPale);
    // Any picture other than "chest" falls back to the dot.
    ui.image("Picture", cell, UiBuilder::kCenter, {0, 10}, {56, 56}, MenuStyle::kGold,
             day.picture == "chest" ? "star" : "dot");
    ui.text("Amount", cell, UiBuilder::kBottom, {0, 34}, {130, 36}, fmt::format("{}", day.amount),
            28, TextAlignment::MiddleCenter, MenuStyle::kGold);
    ui.text("Unit", cell, UiBuilder::kBottom, {0, 6}, {130, 28}, day.unit, 24,
            TextAlignment::MiddleCenter, MenuStyle::kPale);
    GameObject* claimed =
        ui.panel("Claimed", cell, UiBuilder::kCenter, {0, 0}, {140, 180}, {0, 0, 0, 0.6f});
    ui.text("Mark", claimed, UiBuilder::kCenter, {0, 0}, {130, 40}, "TAKEN", 26,
            TextAlignment::MiddleCenter, MenuStyle::kPale);
    claimed->setActive(false);
    // Just the cell is handed over, so code that shows "Today" or "Claimed" has to find them under
    // it. Take care when renaming or reordering the cell's children.
    rewards->dayCells.emplace_back(cell);
  }
  rewards->statusText = ui.text("Status", box, UiBuilder::kBottom, {0, 110}, {1000, 40}, "", 28,
                                TextAlignment::MiddleCenter, MenuStyle::kPale);
  UiBuilder::portrait(rewards->statusText.get(), UiBuilder::kBottom, {0, 110}, {640, 40});
  engine::Button* claim =
      ui.button("ClaimButton", box, UiBuilder::kBottom, {-130, 30}, {240, 66}, "CLAIM");
  claim->onClick.addListener(*rewards, [](DailyRewards& owner) { owner.Claim(); });
  LevelThumbnail::addShine(ui, claim->gameObject(), {240, 66});
  rewards->claimButton = claim;
  ui.button("DailyCloseButton", box, UiBuilder::kBottom, {150, 30}, {200, 66}, "CLOSE",
            MenuStyle::kGrey)
      ->onClick.addListener(*rewards, &DailyRewards::ClosePanel);
  panel->setActive(false);
  rewards->panel = panel;
  return holder;
}

GameObject* MenuPanels::settings(UiBuilder& ui, GameObject* canvas) {
  GameObject* panel = shade(ui, canvas, "SettingsPanel");
  GameObject* box =
      ui.panel("SettingsBox", panel, UiBuilder::kCenter, {0, 0}, {700, 540}, MenuStyle::kPanel);
  // The controller sits on the box, one level below the shade; the close button relies on that.
  auto* settings = box->addComponent<SettingPanel>();
  ui.text("Title", box, UiBuilder::kTop, {0, -24}, {600, 60}, "SETTINGS", 44,
          TextAlignment::MiddleCenter, MenuStyle::kGold);

  ui.text("QualityLabel", box, UiBuilder::kCenter, {0, 150}, {600, 40}, "GRAPHICS QUALITY", 28,
          TextAlignment::MiddleCenter, MenuStyle::kPale);
  GameObject* track =
      ui.panel("QualitySlider", box, UiBuilder::kCenter, {0, 100}, {480, 30}, {0, 0, 0, 0.5f});
  auto* slider = track->addComponent<engine::Slider>();
  // The range is set before the listener is attached, so this set-up cannot reach QualityFun.
  slider->setMinValue(0.0f);
  slider->setMaxValue(3.0f);
  // The panel takes the whole part of the value, so the slider itself moves freely.
  GameObject* fill = ui.fill("Fill", track);
  // With both horizontal anchors at 0 the fill starts without width; the slider moves it through
  // fillRect.
  fill->getComponent<engine::RectTransform>()->anchorMax = {0.0f, 1.0f};
  auto* fillImage = fill->addComponent<engine::Image>();
  fillImage->color = MenuStyle::kGreen;
  // Neither the fill nor the handle takes pointer hits, so presses and drags land on the track
  // that owns the slider.
  fillImage->raycastTarget = false;
  slider->fillRect = fill->getComponent<engine::RectTransform>();
  engine::Image* handle =
      ui.image("Handle", track, UiBuilder::kLeft, {0, 0}, {34, 46}, MenuStyle::kGold, "button");
  handle->raycastTarget = false;
  slider->handleRect = handle->getComponent<engine::RectTransform>();
  slider->onValueChanged.addListener(*settings, &SettingPanel::QualityFun);
  settings->MySLider = slider;
  const std::vector<std::string> names = engine::QualitySettings::names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Puts the names under the slider's whole values: the 480-wide track runs from -240 to 240, so
    // values 0, 1, 2 and 3 lie at -240, -80, 80 and 240. A fifth name would fall beyond the track.
    const float x = -240.0f + 160.0f * float(i);
    ui.text("Level" + std::to_string(i), box, UiBuilder::kCenter, {x, 56}, {150, 30}, names[i], 24,
            TextAlignment::MiddleCenter, MenuStyle::kPale);
  }

  // Both flags are mutes: the rows show whether the sound and the music play.
  engine::Toggle* sound = toggle(ui, box, "SoundToggle", "SOUND", -20, true);
  sound->onValueChanged.addListener(*settings, &SettingPanel::Soundfun);
  settings->soundToggle = sound;
  engine::Toggle* music = toggle(ui, box, "MusicToggle", "MUSIC", -100, true);
  music->onValueChanged.addListener(*settings, &SettingPanel::Musicfun);
  settings->musicToggle = music;

  ui.button("SettingsCloseButton", box, UiBuilder::kBottom, {0, 24}, {200, 60}, "CLOSE",
            MenuStyle::kGrey)
      ->onClick.addListener(*settings, [](SettingPanel& owner) {
        // Deactivates the shade, the box's parent. Hiding the box alone would leave the menu
        // dimmed.
        if (auto* parent = owner.transform()->parent()) parent->gameObject()->setActive(false);
      });
  panel->setActive(false);
  return panel;
}

}  // namespace game
