/*
 * Assembles the whole menu scene in code: backdrop, sounds, controller, panels and the wiring
 * between them. One MM_Script is created first, and each builder then stores the objects it makes
 * in that controller's fields and binds its buttons to the controller's methods. Later steps read
 * those fields back, so the order of calls matters. The menu and shop go on one canvas, while the
 * daily reward, settings, exit, waiting and loading panels go on a second one. Panels are built
 * once and afterwards only shown or hidden.
 */
#include "scenes/MainMenuScene.h"

#include "ads/AdIcon_Handler.h"
#include "ads/AdIcon_off.h"
#include "audio/audio_source.h"
#include "content/SoundBank.h"
#include "hud/panelDelayUNSCALE.h"
#include "menus/DailyRewards.h"
#include "menus/MM_Script.h"
#include "menus/MenuData.h"
#include "menus/MenuSounds.h"
#include "scenes/AdsBuilder.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/MenuPanels.h"
#include "scenes/MenuStyle.h"
#include "scenes/UiBuilder.h"
#include "ui/image.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using engine::vec2;

constexpr vec2 kWideButton{380, 76};
constexpr vec2 kButton{240, 64};
constexpr vec2 kSmallButton{200, 58};

// The returned object is both the coloured fill and the parent of the panel's contents, so
// switching it off hides everything on it at once.
GameObject* backdrop(UiBuilder& ui, GameObject* parent, const char* name, engine::vec4 color) {
  GameObject* fill = ui.fill(name, parent);
  fill->addComponent<engine::Image>()->color = color;
  return fill;
}

// Creates the main panel and fills the controller's matching fields. Elements wrapped in
// UiBuilder::portrait carry a second anchor, position and size for portrait screens; the others,
// such as the play and rifles buttons, use one placement for both.
void buildMainPanel(UiBuilder& ui, GameObject* canvas, MM_Script& menu) {
  // Each top-level panel has its own backdrop, so the shop's rifle can show through its own.
  GameObject* panel = backdrop(ui, canvas, "MainMenuPanel", MenuStyle::kVeil);
  // Stored before anything else is made because build reads it back to attach the promotion's
  // handler and the top bar's buttons.
  menu.MainMenuPanel = panel;
  // On a portrait screen the balance goes under the top bar's buttons and the title below it.
  UiBuilder::portrait(ui.text("Title", panel, UiBuilder::kTop, {0, -96}, {900, 110}, "SCOPEHUNT",
                              92, TextAlignment::MiddleCenter, MenuStyle::kGold),
                      UiBuilder::kTop, {0, -190}, {680, 110});
  UiBuilder::portrait(ui.text("Tagline", panel, UiBuilder::kTop, {0, -206}, {900, 40},
                              "SNIPER HUNTING", 28, TextAlignment::MiddleCenter, MenuStyle::kPale),
                      UiBuilder::kTop, {0, -300}, {680, 40});
  UiBuilder::portrait(ui.text("CoinsLabel", panel, UiBuilder::kTopRight, {-170, -34}, {140, 40},
                              "COINS", 24, TextAlignment::MiddleRight, MenuStyle::kPale),
                      UiBuilder::kTopRight, {-170, -100}, {140, 40});
  menu.cash = ui.text("Cash", panel, UiBuilder::kTopRight, {-30, -34}, {130, 40}, "0", 30,
                      TextAlignment::MiddleRight, MenuStyle::kGold);
  // Drops by the same 66 units as the COINS label, from -34 to -100, so the word and the figure
  // stay on one line.
  UiBuilder::portrait(menu.cash.get(), UiBuilder::kTopRight, {-30, -100}, {130, 40});

  engine::Button* play =
      ui.button("PlayButton", panel, UiBuilder::kCenter, {0, 30}, kWideButton, "PLAY");
  ui.icon(play, UiBuilder::Icon::Reticle);
  play->onClick.addListener(menu, &MM_Script::OnPlayButtonClicked);
  menu.Playbtn = play->gameObject();
  // Placed 92 below the play button; with both 76 tall, that leaves a gap of 16.
  engine::Button* rifles = ui.button("RiflesButton", panel, UiBuilder::kCenter, {0, -62},
                                     kWideButton, "RIFLES", MenuStyle::kBlue);
  ui.icon(rifles, UiBuilder::Icon::Cartridge);
  // The rifle shop opens over the hidden main menu.
  rifles->onClick.addListener(menu, &MM_Script::ChangePlayer);
  // The shop is built after this panel, so its reference is still unset here. It is read through
  // the owner at the moment of the click, and an unset one leaves only ChangePlayer to act.
  rifles->onClick.addListener(menu, [](MM_Script& owner) {
    if (owner.WeaponSelection) owner.WeaponSelection->setActive(true);
  });

  // Each entry pairs a button's handler with the controller field that keeps the button, both as
  // pointers to members, so one loop can build and wire them all. A new button needs its own field
  // and a free place in both layouts.
  const struct {
    const char* name;
    const char* label;
    void (MM_Script::*action)();
    engine::Ref<GameObject> MM_Script::*field;
    float x;
    // Their place on a portrait screen: two rows of two.
    vec2 portrait;
  } row[] = {{"RateButton",
              "RATE",
              &MM_Script::OnRateButtonClicked,
              &MM_Script::RateBtn,
              -330,
              {-110, 130}},
             {"MoreButton",
              "MORE GAMES",
              &MM_Script::OnMoreButtonClicked,
              &MM_Script::Morebtn,
              -110,
              {110, 130}},
             {"PrivacyButton",
              "PRIVACY",
              &MM_Script::OnClickPrivacy,
              &MM_Script::PrivacyBtn,
              110,
              {-110, 56}},
             {"ExitButton", "EXIT", &MM_Script::OnExit, &MM_Script::ExitBtn, 330, {110, 56}}};
  // Centres lie 220 apart and the buttons are 200 wide, leaving gaps of 20. In portrait the rows
  // at 130 and 56 are 74 apart, which leaves 16 between buttons 58 tall.
  for (const auto& entry : row) {
    engine::Button* button = ui.button(entry.name, panel, UiBuilder::kBottom, {entry.x, 60},
                                       kSmallButton, entry.label, MenuStyle::kGrey);
    UiBuilder::portrait(button, UiBuilder::kBottom, entry.portrait, kSmallButton);
    button->onClick.addListener(menu, entry.action);
    menu.*entry.field = button->gameObject();
  }

  // A child of the main panel rather than of the canvas, so it disappears whenever the main menu
  // is hidden.
  GameObject* privacy = ui.panel("PrivacySubPanel", panel, UiBuilder::kCenter, {0, -20}, {760, 320},
                                 MenuStyle::kPanel);
  UiBuilder::portrait(privacy, UiBuilder::kCenter, {0, -20}, {680, 380});
  ui.text("Title", privacy, UiBuilder::kTop, {0, -30}, {640, 50}, "PRIVACY", 40,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  UiBuilder::portrait(ui.text("Body", privacy, UiBuilder::kCenter, {0, 20}, {700, 110},
                              "Your progress and coins stay on this device. Read the whole "
                              "policy on our page.",
                              26, TextAlignment::MiddleCenter, MenuStyle::kPale),
                      UiBuilder::kCenter, {0, 30}, {620, 150});
  ui.button("PrivacyPageButton", privacy, UiBuilder::kBottom, {-120, 34}, kButton,
            "READ THE POLICY", MenuStyle::kBlue)
      ->onClick.addListener(menu, &MM_Script::PrivacyPolicy);
  ui.button("PrivacyCloseButton", privacy, UiBuilder::kBottom, {150, 34}, {160, 64}, "CLOSE",
            MenuStyle::kGrey)
      ->onClick.addListener(menu, &MM_Script::OnClickCross);
  // Hidden only after its contents are in place; it starts closed and waits for the controller to
  // show it.
  privacy->setActive(false);
  menu.PrivacySubPanel = privacy;
}

// Builds the question shown before leaving. The controller is given the full shade and not the
// box, so one switch shows or hides both, and the shade covers the menu behind the question.
void buildExitPanel(UiBuilder& ui, GameObject* canvas, MM_Script& menu) {
  GameObject* shade = backdrop(ui, canvas, "ExitPanel", MenuStyle::kShade);
  GameObject* box =
      ui.panel("ExitBox", shade, UiBuilder::kCenter, {0, 0}, {640, 280}, MenuStyle::kPanel);
  ui.text("Question", box, UiBuilder::kTop, {0, -60}, {600, 60}, "LEAVE THE HUNT?", 40,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  ui.button("ExitYesButton", box, UiBuilder::kBottom, {-140, 40}, kButton, "YES", MenuStyle::kRed)
      ->onClick.addListener(menu, &MM_Script::OnClickYes);
  ui.button("ExitNoButton", box, UiBuilder::kBottom, {140, 40}, kButton, "NO")
      ->onClick.addListener(menu, &MM_Script::OnClickNo);
  shade->setActive(false);
  menu.ExitPanel = shade;
}

// Builds the loading screen and hands the controller its root, bar and text. The text starts empty
// and the bar at zero, ready for progress to be written into them.
void buildLoader(UiBuilder& ui, GameObject* canvas, MM_Script& menu) {
  GameObject* loading = MenuPanels::loadingScreen(ui, canvas, "loading", "LOADING THE HUNT");
  // The frame is 4 units larger than the bar each way, 724 by 34 around 720 by 30, giving a border
  // of 2. Portrait keeps that with 604 around 600, so change the sizes together.
  UiBuilder::portrait(
      ui.panel("BarFrame", loading, UiBuilder::kCenter, {0, -40}, {724, 34}, {1, 1, 1, 0.25f}),
      UiBuilder::kCenter, {0, -40}, {604, 34});
  engine::Image* bar = ui.image("MenuLoadingBar", loading, UiBuilder::kCenter, {0, -40}, {720, 30},
                                MenuStyle::kGold);
  UiBuilder::portrait(bar, UiBuilder::kCenter, {0, -40}, {600, 30});
  // The fill amount set next only shows in the Filled type; otherwise the bar would be drawn whole
  // whatever the progress.
  bar->type = engine::Image::Type::Filled;
  bar->setFillAmount(0.0f);
  menu.loadingBar = bar->gameObject();
  auto* figure = ui.text("MenuLoadingText", loading, UiBuilder::kCenter, {0, -100}, {300, 50}, "",
                         24, TextAlignment::MiddleCenter, MenuStyle::kPale);
  menu.loadingText = figure;
  menu.loading = loading;
}

// Shown while the interstitial of a return to the menu is up; it goes by itself after a
// moment of real time, so a missing or closed advertisement never leaves it over the menu.
void buildAdOverlay(UiBuilder& ui, GameObject* canvas, MM_Script& menu) {
  GameObject* overlay = backdrop(ui, canvas, "LoadingFPSDesider", MenuStyle::kShade);
  ui.text("Wait", overlay, UiBuilder::kCenter, {0, 0}, {600, 60}, "PLEASE WAIT...", 34,
          TextAlignment::MiddleCenter, MenuStyle::kPale);
  ui.panel("BarFrame", overlay, UiBuilder::kCenter, {0, -50}, {404, 14}, {1, 1, 1, 0.25f});
  engine::Image* bar =
      ui.image("Bar", overlay, UiBuilder::kCenter, {0, -50}, {400, 10}, MenuStyle::kGold);
  bar->type = engine::Image::Type::Filled;
  // Sits on the overlay itself and is given the bar to drive and a delay of 2 seconds.
  auto* delay = overlay->addComponent<panelDelayUNSCALE>();
  delay->Bar = bar;
  delay->TimeDelay = 2.0f;
  overlay->setActive(false);
  menu.LoadingFPSDesider = overlay;
}

}  // namespace

// Builds the scene from back to front. The controller must exist before the panels, since they
// write into it, and the main panel and shop must exist before the promotion's two components can
// be attached to them.
void MainMenuScene::build(engine::Engine& engine) {
  // The menus stand over a hunting ground in evening light.
  MenuBackdrop::build(engine);
  UiBuilder ui(engine);
  const MenuData& data = MenuData::get();

  // The music loop under the settings; the menu's own handlers play its click.
  engine.createObject("MenuSounds")->addComponent<MenuSounds>();
  // The click has an object of its own because the controller refers to the sound by its object,
  // not by its audio source.
  GameObject* sound = engine.createObject("ButtonClickSound");
  auto* click = sound->addComponent<engine::AudioSource>();
  click->setClip(SoundBank::get().clip("ui_click"));

  GameObject* controller = engine.createObject("MenuController");
  auto* menu = controller->addComponent<MM_Script>();
  menu->buttonClick = sound;
  menu->rateUrl = data.rateUrl;
  menu->moreGamesUrl = data.moreGamesUrl;
  menu->privacyPolicyUrl = data.privacyPolicyUrl;

  GameObject* canvas = ui.menuCanvas("MenuCanvas", 0);
  buildMainPanel(ui, canvas, *menu);
  // Beside the main menu, drawn under every later panel; it comes and goes with the menu and
  // makes way for the shop's rifle.
  GameObject* promotion = AdsBuilder::crossPromotion(ui, canvas);
  // A portrait screen has no room beside the menu's buttons: it goes above the bottom rows.
  UiBuilder::portrait(promotion, UiBuilder::kBottom, {0, 220}, {240, 130});
  menu->MainMenuPanel->addComponent<AdIcon_Handler>()->AdIcon = promotion;
  MenuPanels::levelSelection(ui, canvas, *menu);
  MenuPanels::rifleShop(engine, ui, canvas, *menu);
  // The shop's root is known only once rifleShop has stored it. Without a shop there is nothing to
  // attach to and the step is skipped.
  if (GameObject* shop = menu->WeaponSelection.get()) {
    shop->addComponent<AdIcon_off>()->AdIcon = promotion;
  }

  // The order of 5 against the menu canvas's 0 puts these panels over the menu and the shop.
  GameObject* overlays = ui.menuCanvas("MenuOverlays", 5);
  GameObject* daily = MenuPanels::dailyReward(ui, overlays);
  GameObject* settings = MenuPanels::settings(ui, overlays);
  buildExitPanel(ui, overlays, *menu);
  buildAdOverlay(ui, overlays, *menu);
  // Built last on this canvas, so the loading screen is drawn over the other overlay panels.
  buildLoader(ui, overlays, *menu);

  // The two overlay panels open from the main menu's top bar.
  GameObject* main = menu->MainMenuPanel.get();
  // Parented to the main panel, so it hides with the menu. It spans 200 units from 24 and the
  // settings button begins at 240, a gap of 16.
  engine::Button* dailyButton = ui.button("DailyButton", main, UiBuilder::kTopLeft, {24, -24},
                                          kSmallButton, "DAILY REWARD", MenuStyle::kBlue);
  // Dereferenced without a test: dailyReward must return the very object that carries
  // DailyRewards, not a parent or child of it.
  auto& rewards = *daily->getComponent<DailyRewards>();
  dailyButton->onClick.addListener(rewards, &DailyRewards::ShowPanel);
  rewards.mainMenu = main;
  // After the claim itself, so the main menu's balance shows the coins just paid.
  if (rewards.claimButton) rewards.claimButton->onClick.addListener(*menu, &MM_Script::showBalance);
  engine::Button* settingsButton =
      ui.button("SettingsButton", main, UiBuilder::kTopLeft, {240, -24}, kSmallButton, "SETTINGS",
                MenuStyle::kGrey);
  // The panel is held through a Ref and tested on each click, so an empty reference still plays
  // the sound but opens nothing.
  settingsButton->onClick.addListener(
      *menu, [panel = engine::Ref<GameObject>(settings)](MM_Script& owner) {
        owner.playClick();
        if (panel) panel->setActive(true);
      });
}

}  // namespace game
