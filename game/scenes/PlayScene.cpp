/*
 * Assembles a playable hunting level from the chosen level's data. PlayScene::build works out the
 * layout plan first, then makes the timer, the interface controller, the HUD and the panels, and
 * after them the player, the rifles, the level and its dressing. The order follows the data: the
 * HUD's health bar goes into the player, the aim rig's zoom slider into the rifle rig, and the
 * built layout into the mission and environment builders. GamePlay_GUI_Handler is the shared hub:
 * the helpers fill its fields with widgets and bind buttons to its methods. Tables with an entry
 * per level are stored in level order beside a levelIndex.
 */
#include "scenes/PlayScene.h"

#include <algorithm>

#include "anim/animator.h"
#include "anim/animator_controller.h"
#include "audio/audio_source.h"
#include "content/AnimalBuilder.h"
#include "content/GameData.h"
#include "content/LayoutBuilder.h"
#include "content/SoundBank.h"
#include "content/WildlifeBuilder.h"
#include "core/statics.h"
#include "hud/DesktopShortcuts.h"
#include "hud/DragHint.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/KillPhoto.h"
#include "hud/LevelReadyGate.h"
#include "hud/ObjectiveText.h"
#include "hud/PanelFit.h"
#include "hud/Statement.h"
#include "hud/Timer.h"
#include "hud/UI_SlideIn.h"
#include "hud/fpsDisplay.h"
#include "hud/success_Panel.h"
#include "level/LevelContext.h"
#include "level/LevelsHandler.h"
#include "physics/character_controller.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/particle_system.h"
#include "render/render_settings.h"
#include "rifle/Gun.h"
#include "scenes/AdsBuilder.h"
#include "scenes/AimRig.h"
#include "scenes/EnvironmentDressing.h"
#include "scenes/MissionLayout.h"
#include "scenes/PlaySceneStart.h"
#include "scenes/PlayerRig.h"
#include "scenes/ThermalVision.h"
#include "scenes/UiBuilder.h"
#include "scenes/ViewEffects.h"
#include "state/Layers.h"
#include "state/LevelIndex.h"
#include "wildlife/DamageCharacter.h"

namespace game {

namespace {

// showFrameTime is static and would otherwise keep its value, so a reset that switches it off is
// registered here.
const engine::StaticReset resetPlayScene{[] { PlayScene::showFrameTime = false; }};

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::TextAlignment;
using engine::vec2;
using engine::vec4;

// Opaque: nothing of the hunt behind a panel shows through its text.
constexpr vec4 kPanelColor{0.05f, 0.07f, 0.06f, 1.0f};
// The same values as MenuStyle::kGold, held separately: a change of the menu's gold does not reach
// this one.
constexpr vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};

// Carries the widgets that later steps of PlayScene::build need. The rest of the interface is
// reached through the GamePlay_GUI_Handler.
struct Hud {
  GameObject* canvas = nullptr;
  // A canvas of its own for what the player presses; the aim and rifle rigs add their controls to
  // it.
  GameObject* controls = nullptr;
  Ref<engine::Text> huntedAnimal;
  Ref<engine::Text> timer;
  Ref<engine::Text> zoom;
  Ref<engine::Image> healthBar;
};

// Needs the health bar, so the HUD has to exist first. The returned object has the camera as a
// child, at eye height.
GameObject* buildPlayer(Engine& engine, const LayoutPlan& plan, Ref<engine::Image> healthBar) {
  GameObject* player = engine.createObject("Player");
  player->setTag("Player");
  player->setLayer(Layers::kIgnoreRays);
  player->transform()->setPosition(plan.startPosition);
  player->transform()->setEulerAngles({0, plan.startYaw, 0});
  // The hunter's body: what the bites of charging animals and the fail zones meet.
  auto* body = player->addComponent<engine::CharacterController>();
  body->setHeight(1.8f);
  body->setRadius(0.4f);
  // Half the height of 1.8 puts the capsule's bottom at the feet; the skin width lifts it by the
  // contact margin so that it does not start in the ground.
  body->setCenter({0.0f, 0.9f + body->skinWidth(), 0.0f});
  auto* health = player->addComponent<DamageCharacter>();
  health->TotalHealth = 100.0f;
  health->HealthBar = healthBar;
  health->audioSource = player->addComponent<engine::AudioSource>();
  const SoundBank& sounds = SoundBank::get();
  health->hitsound = sounds.clip("impact_body");
  health->deadSound = sounds.clip("impact_ground");

  // PlayScene::build looks this child up by name and uses the result unchecked, so both places
  // must keep the same name.
  GameObject* view = engine.createObject("MainCamera", player->transform());
  view->setTag("MainCamera");
  view->setLayer(Layers::kIgnoreRays);
  view->transform()->setLocalPosition({0, LayoutPlan::kEyeHeight, 0});
  auto* camera = view->addComponent<engine::Camera>();
  camera->setFieldOfView(60.0f);
  camera->setNearClipPlane(0.3f);
  camera->setFarClipPlane(1200.0f);
  return player;
}

// What buildLevel made, for the builders that dress the level.
struct LevelParts {
  LevelsHandler* levels = nullptr;
  // The root of the level's layout, and its ground.
  GameObject* layout = nullptr;
  // Taken from the layout's children once it is built; the interface receives it as TerrainObj.
  engine::Terrain* ground = nullptr;
};

// Builds the level controller and its layout.
LevelParts buildLevel(Engine& engine, GameObject* player, const LayoutPlan& plan,
                      const LevelContext& context) {
  const GameData& data = GameData::get();
  const LevelEntry& level = context.entry();
  LevelParts parts;

  GameObject* controller = engine.createObject("LevelsHandler");
  auto* levels = controller->addComponent<LevelsHandler>();
  parts.levels = levels;
  levels->levelIndex = context.index;
  // The targets of all levels are listed, not just the current one, so that levelIndex can pick
  // from the list.
  for (const LevelEntry& entry : data.levels) levels->TargetCount.push_back(entry.TargetCount);
  levels->player = player;

  // The 20 layout slots: the current level's layout is built, the others stay empty.
  GameObject* allLevels = engine.createObject("AllLevels");
  levels->AllLevels = allLevels;
  // Empty slots keep a child's position equal to its layout number. context.layout must lie within
  // the range: otherwise no slot is built and parts.layout stays null, while later steps
  // dereference it.
  for (int layout = 0; layout < LevelIndex::kLayoutCount; ++layout) {
    if (layout == context.layout) {
      parts.layout =
          LayoutBuilder::build(engine, context.layoutEntry(), plan, allLevels->transform());
      parts.ground = parts.layout->getComponentInChildren<engine::Terrain>(true);
    } else {
      engine.createObject("Layout " + std::to_string(layout), allLevels->transform())
          ->setActive(false);
    }
  }

  // One start point per level index; each level's own layout decides where it is.
  GameObject* starts = engine.createObject("Player_Root");
  levels->Player_Root = starts;
  for (int index = 0; index < LevelIndex::kLevelCount; ++index) {
    GameObject* start = engine.createObject("Start " + std::to_string(index), starts->transform());
    const LayoutEntry& layout = data.layout(data.level(index).layout);
    // The plan knows the ground height of the current layout alone. Starts on other layouts take
    // their own x and z, with the current start's height standing in. layout.start is a 2D point,
    // so its y is the world's z.
    const bool here = data.level(index).layout == context.layout;
    start->transform()->setPosition(
        here ? plan.startPosition
             : engine::vec3(layout.start.x, plan.startPosition.y, layout.start.y));
    start->transform()->setEulerAngles({0, layout.startYaw, 0});
  }

  // Separate from the object of the same name that MissionLayout puts under its handler; both are
  // filled from the same plan.
  GameObject* spawns = engine.createObject("Targets_Root");
  levels->Targets_Root = spawns;
  for (std::size_t i = 0; i < plan.spawnPoints.size(); ++i) {
    GameObject* point = engine.createObject("Spawn " + std::to_string(i), spawns->transform());
    point->transform()->setPosition(plan.spawnPoints[i]);
    point->transform()->setEulerAngles({0, plan.spawnYaw[i], 0});
  }

  // The animal template sits at the child position the controller picks for this level.
  GameObject* templates = engine.createObject("TargetsObject");
  levels->TargetsObject = templates;
  const int slot = LevelsHandler::templateIndex(context.index);
  GameObject* deadBodies = engine.createObject("DeadBodies");
  const AnimalKind& kind = context.animal();
  // One set of bodies serves the roaming and the charging template alike.
  const auto bodies = AnimalBuilder::buildDeadBodies(engine, kind, deadBodies->transform());
  // A predator level also holds the kind's charging animal, which roamers turn into.
  GameObject* charging = nullptr;
  // Built before the loop, because addChangeAi needs the finished charging animal. The predator
  // count alone decides here, whereas MissionLayout also asks whether the kind is aggressive.
  if (level.predators > 0) {
    GameObject* holder = engine.createObject("ChargingTemplates");
    charging = WildlifeBuilder::buildAggressiveTemplate(engine, kind, holder->transform(), bodies,
                                                        kind.chaseSpeed * level.speed, level.reach);
    WildlifeBuilder::setHitPoints(*charging, level.hitPoints(kind));
  }
  // Fills the positions before the slot with inactive objects. Slot 2 gives two empties and then
  // the animal; a negative slot gives a single empty and no animal.
  for (int child = 0; child <= std::max(slot, 0); ++child) {
    if (child == slot) {
      GameObject* animal =
          AnimalBuilder::buildTemplate(engine, kind, templates->transform(), bodies);
      WildlifeBuilder::setHitPoints(*animal, level.hitPoints(kind));
      // The kind's own speed is scaled by the level's factor, as the charging speed is above.
      WildlifeBuilder::addRoaming(*animal, kind, kind.roamSpeed * level.speed);
      if (charging) WildlifeBuilder::addChangeAi(*animal, *charging, level.reach);
    } else {
      engine.createObject("Empty " + std::to_string(child), templates->transform())
          ->setActive(false);
    }
  }

  controller->addComponent<PlaySceneStart>()->predators = level.predators;
  return parts;
}

// Creates the HUD and controls canvases and stores the widgets in the interface's fields as it
// goes. What starts inactive here is left for the interface or another component to show.
Hud buildHud(UiBuilder& ui, GamePlay_GUI_Handler& gui) {
  Hud hud;
  // The number orders the canvases: the HUD at 0, the controls at 1 and the panels at 10, so an
  // open panel covers both.
  GameObject* canvas = ui.canvas("HUD", 0);
  hud.canvas = canvas;
  hud.huntedAnimal =
      ui.text("HuntedAnimal", canvas, UiBuilder::kTop, {0, -16}, {240, 44}, "0/0", 30);
  gui.HuntedAnimal = hud.huntedAnimal;
  // The attempt's coins, the one score of a hunt, under the kill progress.
  gui.CoinsText = ui.text("CoinsText", canvas, UiBuilder::kTop, {0, -58}, {240, 36}, "$0", 26,
                          TextAlignment::MiddleCenter, kGold);
  hud.timer = ui.text("TimerText", canvas, UiBuilder::kTopRight, {-24, -16}, {200, 44}, "", 30,
                      TextAlignment::MiddleRight);
  // The read-outs lie over the world: outlined, they read over snow too.
  hud.huntedAnimal->outline = UiBuilder::kWorldLabelOutline;
  hud.timer->outline = UiBuilder::kWorldLabelOutline;

  // The group is what the interface holds, so hiding it takes the red dot along.
  GameObject* crosshair = ui.group("CrossHair_Image", canvas, UiBuilder::kCenter, {0, 0}, {48, 48});
  ui.image("Mark", crosshair, UiBuilder::kCenter, {0, 0}, {6, 6}, {1, 0.2f, 0.2f, 1}, "dot");
  gui.CrossHair_Image = crosshair;

  // The callouts are labels themselves: the interface writes into the label on each object.
  GameObject* hit = ui.text("hitText", canvas, UiBuilder::kCenter, {0, 120}, {420, 60}, "", 40,
                            TextAlignment::MiddleCenter, kGold)
                        ->gameObject();
  hit->setActive(false);
  gui.hitText = hit;
  GameObject* score = ui.text("ScoreText", canvas, UiBuilder::kCenter, {0, 70}, {300, 50}, "", 34,
                              TextAlignment::MiddleCenter, kGold)
                          ->gameObject();
  score->setActive(false);
  gui.ScoreText = score;

  // As large as the 1280 by 720 layout and translucent, so it tints the view without hiding it.
  GameObject* blood =
      ui.panel("BloodImage", canvas, UiBuilder::kCenter, {0, 0}, {1280, 720}, {0.6f, 0, 0, 0.35f});
  blood->setActive(false);
  gui.BloodImage = blood;
  // Well below the crosshair, so it never covers what is aimed at, and no wider than its
  // words, so it keeps inside the ring and off the controls on a 4:3 screen.
  GameObject* arrows = ui.group("ArrowsPanel", canvas, UiBuilder::kCenter, {0, -220}, {400, 60});
  auto* hint = arrows->addComponent<DragHint>();
  hint->label =
      ui.text("Hint", arrows, UiBuilder::kCenter, {0, 0}, {400, 60}, "< drag to look around >", 24);
  hint->label->outline = UiBuilder::kWorldLabelOutline;
  gui.ArrowsPanel = arrows;

  GameObject* frame =
      ui.panel("HealthFrame", canvas, UiBuilder::kTopLeft, {24, -70}, {220, 18}, {0, 0, 0, 0.6f});
  engine::Image* bar =
      ui.image("HealthBar", frame, UiBuilder::kTopLeft, {0, 0}, {220, 18}, {0.8f, 0.1f, 0.1f, 1});
  // A filled image shortens by its fill amount, which keeps the bar's left end and size fixed
  // inside the frame.
  bar->type = engine::Image::Type::Filled;
  // The bar is a child of the frame, so changing its fill shows nothing until the frame is
  // activated.
  frame->setActive(false);
  hud.healthBar = bar;

  GameObject* controls = ui.canvas("ControlsCanvas", 1);
  hud.controls = controls;
  gui.ControlsCanvas = controls;
  engine::Button* pause =
      ui.button("PauseButton", controls, UiBuilder::kTopLeft, {24, -16}, {90, 44}, "II");
  pause->onClick.addListener(gui, &GamePlay_GUI_Handler::OnTapPause);

  // The holders carry the advertisement placements: nothing while hunting, an interstitial
  // and the rectangle once a level is won, the rectangle while paused. The failure panel
  // carries its own (see buildResults).
  const struct {
    // The last column is a pointer to a member, so one loop can both build a holder and store it
    // in the right field of the interface.
    const char* name;
    AdsStates onShow;
    AdsStates onHide;
    Ref<GameObject> GamePlay_GUI_Handler::*field;
  } holders[] = {
      {"GameplayBanner", AdsStates::HideBanner, AdsStates::None,
       &GamePlay_GUI_Handler::GameplayBanner},
      {"SuccessBanner", AdsStates::InstantitialWithMediunRect, AdsStates::HideMediumRect,
       &GamePlay_GUI_Handler::SuccessBanner},
      {"PauseBanner", AdsStates::MediumRectangle, AdsStates::HideMediumRect,
       &GamePlay_GUI_Handler::PauseBanner},
  };
  for (const auto& holder : holders) {
    GameObject* banner = ui.group(holder.name, canvas, UiBuilder::kTop, {0, 0}, {320, 50});
    AdsBuilder::placement(banner, holder.onShow, holder.onHide);
    // The holders start inactive; activating one brings its onShow state and deactivating it
    // brings onHide.
    banner->setActive(false);
    // The member access binds tighter than .* does, so this reads as gui.*(holder.field).
    gui.*holder.field = banner;
  }
  return hud;
}

// The briefing's animator: it shows the panel ("Open") until the start button holds it at
// the end of "Idle".
engine::AnimatorControllerPtr briefingController() {
  // Built on first use and then shared: later builds of the scene get the same controller, so it
  // must hold nothing that belongs to one level.
  static const engine::AnimatorControllerPtr controller = [] {
    auto made = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::Layer& layer = made->addLayer("Base");
    layer.states.push_back({"Open", nullptr, 1.0f});
    layer.states.push_back({"Idle", nullptr, 1.0f});
    layer.defaultState = "Open";
    return made;
  }();
  return controller;
}

// Lays out the mission panel and the Statement that drives it. The texts stay empty here: the
// headline label goes to the Statement and the objective label to the interface.
void buildBriefing(UiBuilder& ui, GameObject* canvas, GamePlay_GUI_Handler& gui,
                   const LevelContext& context) {
  GameObject* panel =
      ui.panel("ObjectivePanel", canvas, UiBuilder::kCenter, {0, 0}, {760, 360}, kPanelColor);
  panel->setActive(false);  // the interface shows it when it is created
  panel->addComponent<PanelFit>();
  gui.ObjectivePanel = panel;
  ui.text("Title", panel, UiBuilder::kTop, {0, -20}, {700, 50}, "MISSION", 40,
          TextAlignment::MiddleCenter, kGold);
  auto* head = ui.text("missionhead", panel, UiBuilder::kTop, {0, -80}, {700, 60}, "", 30);
  gui.Objective = ui.text("Objective", panel, UiBuilder::kCenter, {0, -10}, {700, 90}, "", 26);

  // The briefing lives beside the panel it closes, so its click still sounds once the
  // panel is hidden.
  GameObject* briefingObject = ui.group("Briefing", canvas, UiBuilder::kCenter, {0, 0}, {1, 1});
  auto* briefing = briefingObject->addComponent<Statement>();
  // Selects from headstatements, which is filled in level order just below. Skipping an entry
  // there would shift the headlines of the levels after it.
  briefing->levelIndex = context.index;
  for (const LevelEntry& entry : GameData::get().levels) {
    briefing->headstatements.push_back(entry.headstatement);
  }
  briefing->missionhead = head;
  briefing->buttonSound = SoundBank::get().clip("ui_click");
  briefing->statementPanel = panel;
  briefingObject->addComponent<engine::AudioSource>();
  briefingObject->addComponent<engine::Animator>()->setController(briefingController());

  engine::Button* ok = ui.button("OkButton", panel, UiBuilder::kBottom, {0, 30}, {220, 64}, "OK");
  // One click has two receivers: the Statement and the interface. Both are needed, since they hold
  // separate parts of the briefing.
  ok->onClick.addListener(*briefing, &Statement::startMissionBottom);
  ok->onClick.addListener(gui, &GamePlay_GUI_Handler::OnObjectiveOk);
  ok->gameObject()->addComponent<LevelReadyGate>();
}

// Common frame of the success, failure and pause panels: a title in the given colour, hidden at
// first, sliding in from the top. Callers add their own buttons and texts to the returned panel.
GameObject* resultPanel(UiBuilder& ui, GameObject* canvas, const char* name, const char* title,
                        vec4 color, float height = 460.0f) {
  GameObject* panel =
      ui.panel(name, canvas, UiBuilder::kCenter, {0, 0}, {760, height}, kPanelColor);
  ui.text("Title", panel, UiBuilder::kTop, {0, -24}, {700, 60}, title, 48,
          TextAlignment::MiddleCenter, color);
  // Hidden before the slide is added, so the slide is not attached to a panel that is already
  // showing.
  panel->setActive(false);
  auto* slide = panel->addComponent<UI_SlideIn>();
  slide->slideType = UI_SlideIn::SlideType::FromTop;
  slide->smooth = 0.25f;
  panel->addComponent<PanelFit>();
  return panel;
}

// Builds the success, failure, pause and loading panels and binds their buttons. The success panel
// is shared out: success_Panel gets the stars, sounds and buttons, the interface gets the figures,
// and KillPhoto gets the photo's widgets.
void buildResults(UiBuilder& ui, GameObject* canvas, GamePlay_GUI_Handler& gui,
                  const LevelContext& context) {
  // Taller than the others: the kill photo's button and notice have a row of their own.
  GameObject* success = resultPanel(ui, canvas, "successPanel", "LEVEL COMPLETE", kGold, 520.0f);
  gui.successPanel = success;
  auto* result = success->addComponent<success_Panel>();
  // This group and AnimPanel lie over each other in the panel. success_Panel holds both, so it can
  // change from the waiting text to the results.
  GameObject* waiting = ui.group("LoadingPanel", success, UiBuilder::kCenter, {0, 0}, {700, 300});
  ui.text("Wait", waiting, UiBuilder::kCenter, {0, 0}, {700, 60}, "Counting the hunt...", 30);
  result->LoadingPanel = waiting;
  GameObject* shown = ui.group("AnimPanel", success, UiBuilder::kCenter, {0, 0}, {700, 380});
  result->AnimPanel = shown;
  for (int i = 0; i < 3; ++i) {
    engine::Image* star = ui.image("Star" + std::to_string(i), shown, UiBuilder::kTop,
                                   {-110.0f + 110.0f * float(i), -10}, {90, 90}, kGold, "star");
    // The image is disabled while its object stays active. Revealing a star therefore means
    // enabling the image; activating the object alone changes nothing.
    star->setEnabled(false);
    result->stars.emplace_back(star->gameObject());
    GameObject* chime =
        ui.group("StarSound" + std::to_string(i), shown, UiBuilder::kTop, {0, 0}, {1, 1});
    auto* sound = chime->addComponent<engine::AudioSource>();
    sound->setClip(SoundBank::get().clip("star_" + std::to_string(i + 1)));
    // Play-on-awake with the source disabled keeps the scene silent while it is built; the chime
    // is left to whoever enables the source.
    sound->setPlayOnAwake(true);
    sound->setEnabled(false);
    result->Sounds.emplace_back(chime);
  }
  const char* rows[] = {"Head shots", "Heart shots", "Lung shots", "Hunt reward", "Total"};
  // Must match the order of rows above, since the loop pairs them by index. A new row needs an
  // entry in both arrays and a higher loop bound.
  Ref<engine::Text>* fields[] = {&gui.Head_Shot_text, &gui.heart_Shot_text, &gui.Lungs_Shot_text,
                                 &gui.Hunt_Reward_text, &gui.TotalCash_text};
  for (int i = 0; i < 5; ++i) {
    // Rows lie 36 apart, from -120 down to -264. The last one ends 82 above the bottom of the
    // 380-high group, clear of the photo row, whose top is at 72.
    const float y = -120.0f - 36.0f * float(i);
    ui.text(std::string(rows[i]) + " label", shown, UiBuilder::kTop, {-120, y}, {300, 34}, rows[i],
            26, TextAlignment::MiddleLeft);
    *fields[i] = ui.text(std::string(rows[i]) + " value", shown, UiBuilder::kTop, {160, y},
                         {160, 34}, "", 26, TextAlignment::MiddleRight, kGold);
  }
  // Buttons are 200 wide and 230 apart, which leaves gaps of 30. RESTART has its own handler here;
  // the failure and pause panels use OnTapRestart.
  const struct {
    const char* label;
    void (GamePlay_GUI_Handler::*action)();
    float x;
  } successButtons[] = {{"HOME", &GamePlay_GUI_Handler::OnTapHome, -230},
                        {"RESTART", &GamePlay_GUI_Handler::OnTapRestart_Success, 0},
                        {"NEXT", &GamePlay_GUI_Handler::OnTapNext, 230}};
  for (const auto& entry : successButtons) {
    // Children of the panel, not of AnimPanel, so hiding the results group leaves them showing.
    // success_Panel gets them in its own list instead.
    engine::Button* button = ui.button(std::string(entry.label) + "Button", success,
                                       UiBuilder::kBottom, {entry.x, 24}, {200, 60}, entry.label);
    button->onClick.addListener(gui, entry.action);
    result->buttons.emplace_back(button->gameObject());
  }
  // The photo is kept by the interface's own object, which is live while the shot flies.
  auto* photo = gui.gameObject()->addComponent<KillPhoto>();
  photo->levelIndex = context.index;
  // The group's bottom is 70 above that of the 520-high panel, so this button begins at 94, above
  // the main buttons, which end at 84. In a panel of the usual 460 it would begin at 64 and
  // overlap them.
  engine::Button* photoButton =
      ui.button("PHOTOButton", shown, UiBuilder::kBottom, {0, 24}, {200, 48}, "PHOTO");
  photoButton->onClick.addListener(*photo, [](KillPhoto& kept) { kept.Save(); });
  photoButton->gameObject()->setActive(false);
  photo->button = photoButton->gameObject();
  // Takes the same place as the photo button, so the two are meant to be shown one at a time. Both
  // start hidden.
  engine::Text* photoNotice = ui.text("PhotoNotice", shown, UiBuilder::kBottom, {0, 24}, {720, 48},
                                      "", 20, TextAlignment::MiddleCenter);
  photoNotice->gameObject()->setActive(false);
  photo->notice = photoNotice;

  GameObject* failed = resultPanel(ui, canvas, "failedPanel", "LEVEL FAILED", {1, 0.35f, 0.3f, 1});
  gui.failedPanel = failed;
  // The failure panel's placement comes up with it: the rectangle, and a video when the
  // player's device allows them and one is ready.
  GameObject* failAds = ui.group("FailBanner", failed, UiBuilder::kTop, {0, 0}, {320, 50});
  AdsBuilder::placement(failAds, AdsStates::instentitial_Talvo, AdsStates::HideMediumRect);
  gui.FailBanner = failAds;
  gui.failReasonText = ui.text("Reason", failed, UiBuilder::kTop, {0, -130}, {700, 56}, "", 36,
                               TextAlignment::MiddleCenter);
  gui.failStatsText = ui.text("Attempt", failed, UiBuilder::kTop, {0, -210}, {700, 44}, "", 28,
                              TextAlignment::MiddleCenter, kGold);
  ui.button("HOMEButton", failed, UiBuilder::kBottom, {-120, 24}, {200, 60}, "HOME")
      ->onClick.addListener(gui, &GamePlay_GUI_Handler::OnTapHome);
  ui.button("RESTARTButton", failed, UiBuilder::kBottom, {120, 24}, {200, 60}, "RESTART")
      ->onClick.addListener(gui, &GamePlay_GUI_Handler::OnTapRestart);
  // Placed on the canvas and not in the failure panel, so it can be shown without it.
  engine::Text* sorry = ui.text("failedText", canvas, UiBuilder::kCenter, {0, 260}, {900, 60}, "",
                                32, TextAlignment::MiddleCenter, {1, 0.4f, 0.3f, 1});
  sorry->gameObject()->setActive(false);
  gui.failedText = sorry;

  GameObject* paused = resultPanel(ui, canvas, "pausedPanel", "PAUSED", {1, 1, 1, 1});
  gui.pausedPanel = paused;
  // Three buttons spaced like those of the success panel. They are not kept in a list, as they
  // simply appear and vanish with the panel.
  const struct {
    const char* label;
    void (GamePlay_GUI_Handler::*action)();
    float x;
  } pauseButtons[] = {{"HOME", &GamePlay_GUI_Handler::OnTapHome, -230},
                      {"RESTART", &GamePlay_GUI_Handler::OnTapRestart, 0},
                      {"RESUME", &GamePlay_GUI_Handler::OnTapResume, 230}};
  for (const auto& entry : pauseButtons) {
    ui.button(std::string(entry.label) + "Button", paused, UiBuilder::kBottom, {entry.x, 24},
              {200, 60}, entry.label)
        ->onClick.addListener(gui, entry.action);
  }

  GameObject* loading =
      ui.panel("loadingPanel", canvas, UiBuilder::kCenter, {0, 0}, {1280, 720}, {0, 0, 0, 0.9f});
  ui.text("Loading", loading, UiBuilder::kCenter, {0, 40}, {600, 60}, "LOADING", 40);
  // Two units larger than the bar on each side, which leaves a thin rim around it.
  ui.panel("BarFrame", loading, UiBuilder::kCenter, {0, -30}, {604, 28}, {1, 1, 1, 0.3f});
  engine::Image* bar =
      ui.image("loadingimage", loading, UiBuilder::kCenter, {0, -30}, {600, 24}, kGold);
  bar->type = engine::Image::Type::Filled;
  // Starts empty, so no finished bar flashes up before the first progress arrives.
  bar->setFillAmount(0.0f);
  gui.loadingimage = bar;
  AdsBuilder::placement(loading, AdsStates::SmallBanner, AdsStates::HideSmallBanner);
  loading->setActive(false);
  gui.loadingPanel = loading;
}

// Works on global render settings, not on an object of the scene: sky and fog stay in force until
// something else sets them.
void dressSky() {
  auto sky = std::make_shared<engine::Material>("Skybox");
  sky->setName("sky");
  sky->setColor("_Tint", {0.52f, 0.68f, 0.86f, 1.0f});
  sky->setFloat("_Rotation", 0.0f);
  engine::RenderSettings::setSkybox(std::move(sky));
  engine::RenderSettings::setFog(true);
  engine::RenderSettings::setFogColor({0.7f, 0.76f, 0.8f, 1.0f});
  // Thin enough that an animal 150 m away still stands out: the hunting ranges are long.
  engine::RenderSettings::setFogMode(engine::FogMode::ExponentialSquared);
  // Squared fog lets exp(-(density * distance)^2) of the colour through: about 70 percent at 150 m
  // and 24 percent at 300 m. Doubling the density would leave 24 percent at 150 m.
  engine::RenderSettings::setFogDensity(0.004f);
}

}  // namespace

void PlayScene::build(Engine& engine) {
  const GameData& data = GameData::get();
  const LevelContext level = LevelContext::chosen(data);
  // Made once and handed to the player, level, mission and environment builders, so that they
  // agree on the start and the spawn points.
  const LayoutPlan plan =
      LayoutBuilder::plan(level.layoutEntry(), data.groundSize, data.groundResolution);
  dressSky();

  UiBuilder ui(engine);
  GameObject* clock = engine.createObject("Timer");
  auto* timer = clock->addComponent<Timer>();
  // A level without a limit leaves the timer at its own default.
  if (const auto limit = level.timeLimit()) timer->timeLimit = *limit;

  GameObject* controller = engine.createObject("GameController");
  controller->setTag("GameController");
  auto* gui = controller->addComponent<GamePlay_GUI_Handler>();
  gui->levelIndex = level.index;
  controller->addComponent<DesktopShortcuts>();
  // kills and herdObjectives get one entry per level, even when there is nothing to tell, so that
  // levelIndex fits both.
  for (const LevelEntry& entry : data.levels) {
    gui->kills.push_back(entry.kills);
    std::vector<std::pair<int, std::string>> herd;
    for (const HerdMember& member : entry.herd) {
      herd.emplace_back(member.count, data.animal(member.animal).name);
    }
    // A text is made for herds of two or more kinds of animal. With one kind or none the entry is
    // an empty string.
    gui->herdObjectives.push_back(herd.size() > 1 ? ObjectiveText::forHerd(herd) : "");
  }

  const Hud hud = buildHud(ui, *gui);
  timer->timerText = hud.timer;
  GameObject* panels = ui.canvas("Panels", 10);
  // No separate time-up notice: the failure panel that comes at once says the time is up.
  buildBriefing(ui, panels, *gui, level);
  buildResults(ui, panels, *gui, level);

  // Comes after buildHud, which makes the health bar, and before the rigs and the level, which
  // need the player.
  GameObject* player = buildPlayer(engine, plan, hud.healthBar);
  // Has to precede the rifle rig, which takes the zoom slider that is made here.
  const AimRigParts aim = addAimRig(engine, *player, *hud.controls);
  gui->ZoomText = aim.zoomReadout;
  const PlayerRigParts rig =
      PlayerRig::buildRifle(engine, *player, *gui, *hud.canvas, *hud.controls, aim.zoomSlider);
  // Done for all rifles of the rig, not just the one in hand, so a change of weapon keeps the
  // level.
  for (Gun* rifle : rig.rifles) rifle->levelIndex = level.index;
  const LevelParts built = buildLevel(engine, player, plan, level);
  // The graphics presets set the draw distances of the level's own ground.
  gui->TerrainObj = built.ground;
  // The reference is passed to the thermal and view effects, which both work on the player's main
  // camera.
  GameObject& eye = *player->transform()->find("MainCamera")->gameObject();
  ThermalVision::build(engine, *built.levels, eye, ui, *hud.controls);
  ThermalVision::keepHeatToAnimalCamera(engine);
  ViewEffects::build(eye);
  // Adds to the layout that buildLevel made, so it must follow it. A level without a herd gets no
  // handler; the null result needs no care here because it is not used.
  MissionLayout::build(engine, *built.layout, plan, level);
  EnvironmentDressing::build(engine, *built.layout, *player, level.layoutEntry(), plan);
  // Read once, during the build: setting the flag later has no effect until the scene is built
  // again.
  if (showFrameTime) engine.createObject("FrameTime")->addComponent<fpsDisplay>();
}

}  // namespace game
