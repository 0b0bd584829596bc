/*
 * Builds the menu's level selection: a choice of two modes, a scrolling list of level cards for
 * each, a quick start button and the covers shown while a level loads. MissionSelection receives
 * references to nearly all the pieces and handles most presses, while MM_Script gets the panels it
 * switches itself. A level is known by one zero-based index across both modes, used for its slot
 * in Levels, its button's argument and its data. Levels must have its full size before the lists
 * are built, because each card is written straight into its slot.
 */
#include <fmt/format.h>

#include "anim/animator.h"
#include "content/GameData.h"
#include "level/Game_Handler.h"
#include "menus/MM_Script.h"
#include "menus/MissionSelection.h"
#include "prefs/prefs.h"
#include "scenes/LevelThumbnail.h"
#include "scenes/MenuAnimations.h"
#include "scenes/MenuPanels.h"
#include "scenes/MenuStyle.h"
#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"
#include "state/LevelRecords.h"
#include "state/PrefKeys.h"
#include "ui/image.h"
#include "ui/scale_pulse.h"
#include "ui/scroll_hints.h"
#include "ui/scroll_rect.h"
#include "ui/slider.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using engine::vec2;

// A list shows about five levels at a time; the scroll table's end positions bring the last
// played one into view on this layout.
constexpr vec2 kViewSize{1180, 330};
// On a portrait screen the view spans the screen's width but for the arrows beside it.
const Placement kPortraitView{{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {-120, 330}};
// A card and its gap take 240 units, so the 1180 wide view shows 1180 / 240, or about 4.9 cards.
constexpr float kLevelWidth = 210;
constexpr float kLevelGap = 30;
constexpr float kLevelHeight = 270;
// The number and its ring sit a little above the card's middle, below the caption and clear
// of the stars under them.
constexpr float kNumberRise = 14;
// Measured from the card's middle, the ring reaches from 14 - 68 = -54 up to 82. The caption ends
// at 89 and the stars begin at -63, so there is little room to enlarge any of them.
constexpr float kRingSize = 136;
constexpr float kStarSize = 34;

// One level button: its label (child 0), the lock overlay with the padlock that springs
// open (child 1), and the last-played marker with its glowing ring (child 2).
GameObject* buildLevel(UiBuilder& ui, GameObject* content, MissionSelection& mission, int index) {
  // The position counts within the mode, so the second list starts at its own left edge. With 20
  // levels a mode, index 22 is the third card, at 30 + 2 × 240 = 510.
  const float x = kLevelGap + float(index % LevelIndex::kLayoutCount) * (kLevelWidth + kLevelGap);
  engine::Button* button = ui.button(
      fmt::format("Level{}", index), content, UiBuilder::kLeft, {x, 0}, {kLevelWidth, kLevelHeight},
      "", index < LevelIndex::kLayoutCount ? MenuStyle::kGreen : MenuStyle::kBlue);
  GameObject* level = button->gameObject();
  // Locked until the lock display opens it: nothing is pressable while the list scrolls.
  button->setInteractable(false);
  // The button passes the zero-based index; only the printed number is one higher.
  button->onClick.addListener(mission, &MissionSelection::SelectLevel, index);
  // Label, lock and marker are reached by child number, so they must be created in this order, and
  // anything new belongs after them, as the stars are.
  GameObject* label =
      ui.group("Label", level, UiBuilder::kCenter, {0, 0}, {kLevelWidth, kLevelHeight});
  // Under them all, the small picture of the level's hunting ground.
  const GameData& data = GameData::get();
  // The level's data entry names its layout, and the picture is drawn from that layout. The flag
  // tells the thumbnail that the card belongs to the second mode. The picture is 20 units smaller
  // than the card, leaving a border of the button's colour.
  LevelThumbnail::build(ui, label, data.layout(data.level(index).layout),
                        index >= LevelIndex::kLayoutCount, {kLevelWidth - 20, kLevelHeight - 20});
  // Top to bottom: the caption, the number (inside the ring when it is there), the best
  // stars, the ring's tag; none overlaps another.
  ui.text("Caption", label, UiBuilder::kTop, {0, -12}, {kLevelWidth, 34}, "LEVEL", 26,
          TextAlignment::MiddleCenter, MenuStyle::kPale);
  ui.text("Number", label, UiBuilder::kCenter, {0, kNumberRise}, {kLevelWidth, 110},
          fmt::format("{}", index + 1), 96, TextAlignment::MiddleCenter, MenuStyle::kGold);

  // The lock is as large as the card and nearly opaque, and it comes after the label, so it
  // darkens the picture and number of a level that is still closed.
  GameObject* lock = ui.panel("Lock", level, UiBuilder::kCenter, {0, 0},
                              {kLevelWidth, kLevelHeight}, {0.02f, 0.03f, 0.03f, 0.82f});
  GameObject* padlock = ui.group("Padlock", lock, UiBuilder::kCenter, {0, 0}, {90, 110});
  ui.image("Shackle", padlock, UiBuilder::kTop, {0, 0}, {64, 64}, MenuStyle::kPale, "ring");
  ui.image("Body", padlock, UiBuilder::kBottom, {0, 0}, {90, 70}, MenuStyle::kPale, "button");
  ui.image("Keyhole", padlock, UiBuilder::kBottom, {0, 22}, {16, 16}, MenuStyle::kBackdrop, "dot");
  auto* opening = padlock->addComponent<engine::Animator>();
  opening->setController(MenuAnimations::lockOpening());
  // Disabled so that the padlock stays shut when the screen is built; the opening runs only once
  // this animator is enabled.
  opening->setEnabled(false);

  GameObject* marker =
      ui.group("LastPlayed", level, UiBuilder::kCenter, {0, 0}, {kLevelWidth, kLevelHeight});
  ui.image("Ring", marker, UiBuilder::kCenter, {0, kNumberRise}, {kRingSize, kRingSize},
           MenuStyle::kGold, "ring");
  ui.text("Tag", marker, UiBuilder::kBottom, {0, 6}, {kLevelWidth, 28}, "LAST PLAYED", 24,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  LevelThumbnail::addShine(ui, marker, {kLevelWidth, kLevelHeight});
  // Each card carries a marker, but it starts hidden because the last played level is not known
  // here.
  marker->setActive(false);

  // The best stars of a won level, shown by the mission selection.
  GameObject* stars =
      ui.group("Stars", level, UiBuilder::kBottom, {0, 38}, {3 * kStarSize, kStarSize});
  // The stars are all made in the colour of a missing star; those earned have to be recoloured
  // when the row is shown.
  for (int i = 0; i < LevelRecords::kMostStars; ++i) {
    ui.image(fmt::format("Star{}", i), stars, UiBuilder::kLeft, {kStarSize * (float(i) + 0.5f), 0},
             {kStarSize - 4, kStarSize - 4}, MissionSelection::kMissingStar, "star");
  }
  stars->setActive(false);

  // This animator sits on the card itself, apart from the padlock's, so the highlight and the
  // unlocking can run independently. It and the pulse start disabled, which leaves an ordinary
  // card still.
  auto* glow = level->addComponent<engine::Animator>();
  glow->setController(MenuAnimations::highlight());
  glow->setEnabled(false);
  auto* pulse = level->addComponent<engine::ScalePulse>();
  pulse->amount = 0.06f;
  pulse->setEnabled(false);
  return level;
}

// A horizontally scrolling list of one mode's 20 levels.
GameObject* buildList(UiBuilder& ui, GameObject* parent, MissionSelection& mission, int mode,
                      engine::Ref<engine::ScrollRect>& view) {
  // Everything of one mode hangs below this object, so a single switch shows or hides the title,
  // the cards and the arrows.
  GameObject* list = ui.fill(fmt::format("Mode{}Levels", mode), parent);
  UiBuilder::portrait(ui.text("Title", list, UiBuilder::kTop, {0, -110}, {900, 50},
                              mode == 1 ? "MODE 1: THE WILD HUNT" : "MODE 2: PREDATORS", 38,
                              TextAlignment::MiddleCenter, MenuStyle::kGold),
                      UiBuilder::kTop, {0, -150}, {680, 50});
  GameObject* window =
      ui.panel("View", list, UiBuilder::kCenter, {0, -30}, kViewSize, {0, 0, 0, 0.35f});
  UiBuilder::portrait(window, kPortraitView);
  auto* scroll = window->addComponent<engine::ScrollRect>();
  // The content is as wide as all its cards plus a gap at both ends: 20 cards need 30 + 20 × 240 =
  // 4830 units, of which the view shows 1180.
  const float width = kLevelGap + float(LevelIndex::kLayoutCount) * (kLevelWidth + kLevelGap);
  GameObject* content = ui.group("Content", window, UiBuilder::kLeft, {0, 0}, {width, kViewSize.y});
  scroll->content = content->getComponent<engine::RectTransform>();
  // Any mode other than 1 takes the second half of the levels.
  const int first = mode == 1 ? 0 : LevelIndex::kLayoutCount;
  for (int index = first; index < first + LevelIndex::kLayoutCount; ++index) {
    // Writes into an existing slot; levelSelection has to resize Levels before it calls this
    // function.
    mission.Levels[std::size_t(index)] = buildLevel(ui, content, mission, index);
  }
  // Hands the scroll view back through the reference parameter, which the caller binds to the
  // mission's field for this mode.
  view = scroll;

  // Arrows just outside the view's edges (the view clips what it holds) say there is more
  // that way; a tap pages toward it.
  GameObject* edges = ui.group("Edges", list, UiBuilder::kCenter, {0, -30}, kViewSize);
  UiBuilder::portrait(edges, kPortraitView);
  auto* hints = edges->addComponent<engine::ScrollHints>();
  hints->scroll = scroll;
  const struct {
    const char* name;
    const char* label;
    vec2 anchor;
    float x;
    int direction;
  } arrows[] = {{"ScrollLeft", "<", UiBuilder::kLeft, -48, -1},
                {"ScrollRight", ">", UiBuilder::kRight, 48, 1}};
  // With an offset of 48 and a width of 44, each arrow stands 4 units clear of the view. In
  // portrait the view is 120 narrower than the screen, leaving 60 on each side, enough for the 48
  // an arrow reaches out.
  for (const auto& arrow : arrows) {
    engine::Button* button = ui.button(arrow.name, edges, arrow.anchor, {arrow.x, 0}, {44, 120},
                                       arrow.label, MenuStyle::kGold);
    // The direction is copied into the listener because the arrows table is local and gone by the
    // time a button is tapped.
    button->onClick.addListener(*hints, [direction = arrow.direction](engine::ScrollHints& owner) {
      owner.page(direction);
    });
    (arrow.direction < 0 ? hints->before : hints->after) = button->gameObject();
  }
  // Both lists start hidden, so the mode choice is what the screen opens with.
  list->setActive(false);
  return list;
}

// The mode choice with the environment strip above it.
GameObject* buildModeChoice(UiBuilder& ui, GameObject* parent, MissionSelection& mission,
                            MM_Script& menu) {
  GameObject* choice = ui.fill("ModeSelection", parent);
  menu.ModeSelection = choice;
  // On a portrait screen the title goes under the top bar and the two modes one above the other.
  UiBuilder::portrait(
      ui.text("Title", choice, UiBuilder::kTop, {0, -70}, {700, 60}, "CHOOSE YOUR HUNT", 46,
              TextAlignment::MiddleCenter, MenuStyle::kGold),
      UiBuilder::kTop, {0, -130}, {680, 60});

  // Inside the mode choice, so it goes and comes back with it.
  GameObject* environment =
      ui.group("EnvironmentPanel", choice, UiBuilder::kTop, {0, -150}, {760, 90});
  UiBuilder::portrait(environment, UiBuilder::kTop, {0, -220}, {680, 90});
  mission.EnvirponmentPanel = environment;
  // The caption is taken from the current value of Snow, so it agrees with the ground already
  // chosen when the menu is built again.
  engine::Text* chosen = ui.text("Chosen", environment, UiBuilder::kTop, {0, 0}, {680, 30},
                                 Game_Handler::Snow ? "GROUND: SNOW" : "GROUND: FOREST", 24,
                                 TextAlignment::MiddleCenter, MenuStyle::kPale);
  const struct {
    const char* name;
    const char* label;
    bool snow;
    float x;
    engine::vec4 color;
  } grounds[] = {{"ForestButton", "FOREST", false, -130, MenuStyle::kGreen},
                 {"SnowButton", "SNOW", true, 130, {0.55f, 0.62f, 0.7f, 0.95f}}};
  // Two buttons 240 wide at -130 and 130 leave a gap of 20 between them.
  for (const auto& ground : grounds) {
    engine::Button* button = ui.button(ground.name, environment, UiBuilder::kBottom, {ground.x, 0},
                                       {240, 58}, ground.label, ground.color);
    button->onClick.addListener(mission, &MissionSelection::Environmen_Sel, ground.snow);
    // This second listener only updates the caption. It uses the button's own captured value, so
    // it does not depend on running after the first. The label is held through a Ref and checked,
    // so a press after the text is gone does nothing.
    button->onClick.addListener(mission, [label = engine::Ref<engine::Text>(chosen),
                                          snow = ground.snow](MissionSelection&) {
      if (label) label->setText(snow ? "GROUND: SNOW" : "GROUND: FOREST");
    });
  }

  const struct {
    const char* name;
    const char* label;
    const char* detail;
    void (MissionSelection::*action)();
    float x;
    float portraitY;
  } modes[] = {{"Mode1Button", "MODE 1", "THE WILD HUNT\nLEVELS 1 - 20",
                &MissionSelection::Mode1Selected, -230, 110},
               {"Mode2Button", "MODE 2", "PREDATORS\nLEVELS 21 - 40",
                &MissionSelection::Mode2Selected, 230, -180}};
  // Side by side the cards are 60 units apart. In portrait they are stacked: the first covers -20
  // to 240 and the second -310 to -50, which leaves 30 between them.
  for (const auto& mode : modes) {
    engine::Button* button = ui.button(mode.name, choice, UiBuilder::kCenter, {mode.x, -70},
                                       {400, 260}, "", MenuStyle::kCard);
    UiBuilder::portrait(button, UiBuilder::kCenter, {0, mode.portraitY}, {400, 260});
    button->onClick.addListener(mission, mode.action);
    ui.text("Label", button->gameObject(), UiBuilder::kTop, {0, -40}, {380, 60}, mode.label, 52,
            TextAlignment::MiddleCenter, MenuStyle::kGold);
    ui.text("Detail", button->gameObject(), UiBuilder::kCenter, {0, -40}, {380, 90}, mode.detail,
            26, TextAlignment::MiddleCenter, MenuStyle::kPale);
    // Only the second mode's button is recorded, recognised by its action rather than by its place
    // in the table.
    if (mode.action == &MissionSelection::Mode2Selected) mission.Mode2btn = button;
  }
  engine::Text* message = ui.text("MasageText", choice, UiBuilder::kBottom, {0, 70}, {1000, 50},
                                  "FINISH ALL 20 LEVELS OF MODE 1 TO OPEN MODE 2", 28,
                                  TextAlignment::MiddleCenter, {1.0f, 0.45f, 0.35f, 1.0f});
  UiBuilder::portrait(message, UiBuilder::kBottom, {0, 120}, {680, 80});
  // Hidden at first; the text explains why the second mode does not open, so it has to be
  // activated when that needs saying.
  message->gameObject()->setActive(false);
  mission.MasageText = message;
  return choice;
}

}  // namespace

GameObject* MenuPanels::levelSelection(UiBuilder& ui, GameObject* canvas, MM_Script& menu) {
  GameObject* panel = ui.fill("LevelSelection", canvas);
  panel->addComponent<engine::Image>()->color = MenuStyle::kVeil;
  menu.LevelSelection = panel;
  GameObject* screen = ui.fill("MissionSelection", panel);
  auto* mission = screen->addComponent<MissionSelection>();
  // Must come before buildList, which indexes Levels without growing it.
  mission->Levels.resize(LevelIndex::kLevelCount);
  mission->GunSelectionPanel = nullptr;

  GameObject* choice = buildModeChoice(ui, screen, *mission, menu);
  GameObject* first = buildList(ui, screen, *mission, 1, mission->AnimalscrollSlider);
  GameObject* second = buildList(ui, screen, *mission, 2, mission->DinoscrollSlider);
  // The back button relies on this order: the two lists at 0 and 1, the mode choice at 2.
  mission->modes = {first, second, choice};
  menu.Mode1Levels = first;
  menu.Mode2Levels = second;

  ui.text("CoinsLabel", screen, UiBuilder::kTopRight, {-170, -34}, {140, 40}, "COINS", 24,
          TextAlignment::MiddleRight, MenuStyle::kPale);
  // The 0 is a placeholder until the mission selection writes the real amount through this
  // reference.
  mission->cash = ui.text("LevelsCash", screen, UiBuilder::kTopRight, {-30, -34}, {130, 40}, "0",
                          30, TextAlignment::MiddleRight, MenuStyle::kGold);

  // Back from a level list goes to the mode choice; back from the mode choice to the menu.
  engine::Button* back = ui.button("BackMain", screen, UiBuilder::kTopLeft, {24, -24}, {180, 60},
                                   "BACK", MenuStyle::kGrey);
  back->onClick.addListener(*mission, [](MissionSelection& owner) {
    // Looks at the lists' own active flags to find out which of the two steps back is meant.
    const bool onList = (owner.modes[0] && owner.modes[0]->activeSelf()) ||
                        (owner.modes[1] && owner.modes[1]->activeSelf());
    if (!onList) {
      owner.backtoLevel();
      // The menu is looked up at the time of the press, and the step is skipped if there is no
      // instance.
      if (MM_Script* main = MM_Script::instance.get()) main->OnBackToMain();
      return;
    }
    owner.OnBack();
    owner.Backtomain();
    // The visible state is set explicitly after the mission's own handlers, so the mode choice is
    // the one left showing whatever they switched.
    owner.modes[0]->setActive(false);
    owner.modes[1]->setActive(false);
    owner.modes[2]->setActive(true);
    // Activating the mode choice does not bring back a child that was switched off by itself, so
    // the environment strip is activated separately.
    if (owner.EnvirponmentPanel) owner.EnvirponmentPanel->setActive(true);
  });
  mission->BackMain = back->gameObject();

  // Straight into the highest open level, through the menu's own loader.
  engine::Button* start = ui.button("StartButton", screen, UiBuilder::kBottomRight, {-24, 24},
                                    {260, 64}, "QUICK HUNT", MenuStyle::kGreen);
  ui.icon(start, UiBuilder::Icon::Reticle);
  start->onClick.addListener(*mission, [](MissionSelection& owner) {
    const int open = engine::Prefs::getInt(PrefKeys::Unlocked);
    // The stored value serves as a zero-based level index and is held within the list: with 40
    // levels, a stored 40 becomes 39 and a negative value 0.
    Global_Scripts::CurrLevelIndex = std::clamp(open, 0, LevelIndex::kLevelCount - 1);
    // The index has to be set first, since this path skips the card press that would otherwise
    // choose the level.
    owner.Start_Game();
  });
  mission->Start_button = start;

  // Created after the lists and buttons, so it lies over them when it is shown.
  GameObject* overlay = ui.fill("AdsLoadingPanel", screen);
  overlay->addComponent<engine::Image>()->color = {0.02f, 0.03f, 0.03f, 0.92f};
  UiBuilder::portrait(
      ui.text("Wait", overlay, UiBuilder::kCenter, {0, 0}, {800, 60}, "GETTING THE GROUND READY...",
              36, TextAlignment::MiddleCenter, MenuStyle::kPale),
      UiBuilder::kCenter, {0, 0}, {680, 60});
  overlay->setActive(false);
  mission->AdsLoadingPanel = overlay;

  GameObject* loading = loadingScreen(ui, screen, "loadingPanel", "LOADING THE HUNT");
  GameObject* track =
      ui.panel("loadingBar", loading, UiBuilder::kCenter, {0, -40}, {720, 30}, {1, 1, 1, 0.25f});
  UiBuilder::portrait(track, UiBuilder::kCenter, {0, -40}, {600, 30});
  auto* bar = track->addComponent<engine::Slider>();
  // The slider is used only as a progress bar, so the player must not be able to drag it.
  bar->setInteractable(false);
  GameObject* fill = ui.fill("Fill", track);
  // The fill starts with no width; as the slider's fillRect it is stretched to match the value.
  fill->getComponent<engine::RectTransform>()->anchorMax = {0.0f, 1.0f};
  fill->addComponent<engine::Image>()->color = MenuStyle::kGold;
  bar->fillRect = fill->getComponent<engine::RectTransform>();
  // Sets the empty state without calling any listeners.
  bar->setValueWithoutNotify(0.0f);
  mission->loadingBar = bar;
  mission->loadingText = ui.text("loadingText", loading, UiBuilder::kCenter, {0, -100}, {300, 50},
                                 "", 24, TextAlignment::MiddleCenter, MenuStyle::kPale);
  mission->loadingPanel = loading;
  return panel;
}

}  // namespace game
