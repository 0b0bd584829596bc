/*
 * Assembles the opening screen as one canvas with a plain backdrop and three hidden panels, and
 * hands the panels to an Ads_Loading controller through its Splash, Consent1 and Consent2 fields.
 * Nothing here shows a panel: each is deactivated once built, and button presses go straight to
 * the controller's methods. The controller therefore has to exist before the panels whose
 * listeners bind to it, and the click sounds are attached last, when the canvas holds its full set
 * of buttons.
 */
#include "scenes/StartScene.h"

#include "menus/Ads_Loading.h"
#include "menus/MenuData.h"
#include "menus/MenuSounds.h"
#include "menus/SystemCompatability.h"
#include "scenes/AdsBuilder.h"
#include "scenes/MenuStyle.h"
#include "scenes/UiBuilder.h"
#include "ui/button.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;

GameObject* buildSplash(UiBuilder& ui, GameObject* canvas) {
  GameObject* splash = ui.fill("Splash", canvas);
  splash->addComponent<engine::Image>()->color = MenuStyle::kBackdrop;
  GameObject* middle = ui.group("Title", splash, UiBuilder::kCenter, {0, 0}, {1000, 400});
  // The 720-wide portrait reference cannot hold the 1000-wide group, so it narrows to 680. The two
  // text lines have fixed sizes that do not follow the group, which is why each gets a portrait
  // place too, with its offset unchanged.
  UiBuilder::portrait(middle, UiBuilder::kCenter, {0, 0}, {680, 400});
  ui.image("Reticle", middle, UiBuilder::kCenter, {0, 90}, {120, 120}, MenuStyle::kGold, "ring");
  ui.image("Dot", middle, UiBuilder::kCenter, {0, 90}, {12, 12}, MenuStyle::kGold, "dot");
  UiBuilder::portrait(ui.text("Name", middle, UiBuilder::kCenter, {0, -20}, {1000, 110},
                              "SCOPEHUNT", 96, TextAlignment::MiddleCenter, MenuStyle::kGold),
                      UiBuilder::kCenter, {0, -20}, {680, 110});
  UiBuilder::portrait(ui.text("Tagline", middle, UiBuilder::kCenter, {0, -100}, {1000, 50},
                              "SNIPER HUNTING", 34, TextAlignment::MiddleCenter, MenuStyle::kPale),
                      UiBuilder::kCenter, {0, -100}, {680, 50});
  ui.text("Loading", splash, UiBuilder::kCenter, {0, -300}, {600, 40}, "LOADING...", 26,
          TextAlignment::MiddleCenter, MenuStyle::kPale);
  splash->setActive(false);
  return splash;
}

GameObject* buildConsent(UiBuilder& ui, GameObject* canvas, Ads_Loading& start) {
  GameObject* consent =
      ui.panel("Consent1", canvas, UiBuilder::kCenter, {0, 0}, {820, 440}, MenuStyle::kPanel);
  // Narrower and taller on a portrait screen, the question over more lines.
  UiBuilder::portrait(consent, UiBuilder::kCenter, {0, 0}, {680, 520});
  ui.text("Title", consent, UiBuilder::kTop, {0, -30}, {640, 60}, "PRIVACY POLICY", 44,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  UiBuilder::portrait(ui.text("Question", consent, UiBuilder::kCenter, {0, 40}, {740, 150},
                              "Your hunting progress is kept on this device. Please read our "
                              "privacy policy and accept it to start hunting.",
                              28, TextAlignment::MiddleCenter, MenuStyle::kPale),
                      UiBuilder::kCenter, {0, 70}, {620, 200});
  ui.button("PrivacyPolicyButton", consent, UiBuilder::kCenter, {0, -70}, {320, 58},
            "READ THE POLICY", MenuStyle::kBlue)
      ->onClick.addListener(start, &Ads_Loading::PrivacyPolicy);
  // Both screen shapes share the button places: this one spans -310 to -30 across and the accept
  // button 30 to 310, inside the narrower 680 panel with its edges at -340 and 340.
  ui.button("DeclineButton", consent, UiBuilder::kBottom, {-170, 40}, {280, 70}, "DECLINE",
            MenuStyle::kRed)
      ->onClick.addListener(start, &Ads_Loading::NotAccepted);
  ui.button("AcceptButton", consent, UiBuilder::kBottom, {170, 40}, {280, 70}, "ACCEPT")
      ->onClick.addListener(start, &Ads_Loading::Accept);
  consent->setActive(false);
  return consent;
}

GameObject* buildThanks(UiBuilder& ui, GameObject* canvas, Ads_Loading& start) {
  // Opaque: it lies over the splash's loading line, which belongs to the leaving splash.
  engine::vec4 solid = MenuStyle::kPanel;
  solid.a = 1.0f;
  // At 700 wide it fits the 720-wide portrait reference with 10 to spare on each side, so one
  // place serves both shapes; a wider panel would need a portrait place.
  GameObject* thanks = ui.panel("Consent2", canvas, UiBuilder::kBottom, {0, 24}, {700, 180}, solid);
  ui.text("Thanks", thanks, UiBuilder::kTop, {0, -16}, {660, 60}, "THANK YOU, HUNTER", 36,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  ui.button("ContinueButton", thanks, UiBuilder::kBottom, {110, 24}, {300, 70}, "CONTINUE")
      ->onClick.addListener(start, &Ads_Loading::NextScene);
  // A change of mind goes back to the request.
  ui.button("ChangeAnswerButton", thanks, UiBuilder::kBottom, {-190, 24}, {220, 70}, "DECLINE",
            MenuStyle::kGrey)
      ->onClick.addListener(start, &Ads_Loading::NotAccepted);
  thanks->setActive(false);
  return thanks;
}

}  // namespace

void StartScene::build(engine::Engine& engine) {
  UiBuilder ui(engine);
  // First, so that it exists before anything asks for an advertisement; it outlives the scene.
  AdsBuilder::manager(engine);
  GameObject* controller = engine.createObject("StartController");
  auto* start = controller->addComponent<Ads_Loading>();
  start->privacyPolicyUrl = MenuData::get().privacyPolicyUrl;
  engine.createObject("SystemCompatability")->addComponent<SystemCompatability>();

  GameObject* canvas = ui.menuCanvas("StartCanvas", 0);
  // Stays active while the three panels are hidden, so the canvas is filled whichever of them the
  // controller shows.
  ui.fill("Backdrop", canvas)->addComponent<engine::Image>()->color = MenuStyle::kBackdrop;
  start->Splash = buildSplash(ui, canvas);
  start->Consent1 = buildConsent(ui, canvas, *start);
  start->Consent2 = buildThanks(ui, canvas, *start);
  // The first screens have the menus' music, and their buttons click.
  auto* sounds = engine.createObject("MenuSounds")->addComponent<MenuSounds>();
  // The argument includes inactive objects. It matters because the buttons all sit in the two
  // consent panels, which are inactive by now; a search of active objects alone would leave them
  // silent.
  for (auto* button : canvas->getComponentsInChildren<engine::Button>(true)) {
    sounds->clickOn(*button);
  }
}

}  // namespace game
