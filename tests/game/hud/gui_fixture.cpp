/*
 * Builds a small play scene by hand and drives it for the interface tests. The constructor resets
 * the game's statics, points the save at a fresh folder and registers build() as the "Game_Play"
 * scene, so each load or restart runs build() again and refills `scene`. Tests then call
 * startLevel(), act through tap() and killAnimal(), let time pass with the run helpers, and read
 * the interface, the prefs and takeEvents(). The level is passed through
 * Global_Scripts::CurrLevelIndex, which must be set before the scene loads.
 */
#include "gui_fixture.h"

#include <unistd.h>

#include <atomic>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/Statement.h"
#include "hud/Timer.h"
#include "hud/success_Panel.h"
#include "prefs/pref_store.h"
#include "state/Global_Scripts.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"
#include "ui/ui_system.h"
#include "wildlife/DamageManager.h"

namespace game::testing {

namespace {

using engine::GameObject;
using engine::Ref;

// Numbers the folders within one process; the process id in the name keeps parallel test runs
// apart.
std::atomic<int> folderCount{0};

// A plain scene object, optionally under `parent` and inactive.
GameObject* object(engine::Engine& e, const std::string& name, GameObject* parent = nullptr,
                   bool active = true) {
  // Without a parent the object becomes a root of the scene.
  GameObject* made = e.createObject(name, parent ? parent->transform() : nullptr);
  if (!active) made->setActive(false);
  return made;
}

// Returns the text component; callers that need to hide the label go through its gameObject().
engine::Text* label(engine::Engine& e, const std::string& name, const std::string& text = "") {
  auto* made = object(e, name)->addComponent<engine::Text>();
  made->setText(text);
  return made;
}

// A full-screen interface box that catches no pointer itself.
GameObject* panel(engine::Engine& e, const std::string& name, GameObject* canvas, bool active) {
  GameObject* made = object(e, name, canvas, active);
  made->addComponent<engine::RectTransform>()->stretch();
  return made;
}

// A button of 80 x 40 pixels with its lower-left corner at `at`, bound to `op`.
engine::Button* button(engine::Engine& e, const std::string& name, GameObject* parent,
                       engine::vec2 at, GamePlay_GUI_Handler& gui,
                       void (GamePlay_GUI_Handler::*op)()) {
  GameObject* made = object(e, name, parent);
  made->addComponent<engine::RectTransform>()->place(engine::vec2(0.0f), at,
                                                     engine::vec2(80.0f, 40.0f));
  made->addComponent<engine::Image>();
  auto* widget = made->addComponent<engine::Button>();
  // The handler's method is bound directly, so a tap runs the same operation a test could call on
  // `gui` itself.
  widget->onClick.addListener(gui, op);
  return widget;
}

}  // namespace

// Only clears what an earlier process with the same id may have left behind. The folder itself is
// not created here.
GuiTest::TempFolder::TempFolder() {
  path = std::filesystem::temp_directory_path() /
         ("scopehunt_gui_" + std::to_string(::getpid()) + "_" + std::to_string(folderCount++));
  std::filesystem::remove_all(path);
}

// Uses the error-code form because a destructor must not throw: an exception here would end the
// whole test program. A folder that cannot be removed is left behind.
GuiTest::TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Statics outlive a single test, so they are reset before anything is set up. Analytics collection
// and the ads manager's ready flag are then switched on, because the tests expect events by
// default; a test that wants them held back clears the flag itself.
GuiTest::GuiTest() {
  engine::StaticReset::resetAll();
  // Keeps the prefs of each test in its own folder, so coins and unlocked levels never carry over
  // from another test.
  engine.addSystem<engine::PrefStore>(folder.path);
  input = &engine::InputSystem::of(engine);
  engine::UiSystem::of(engine);
  engine::Analytics::setCollectionEnabled(true);
  VantrelAdsManager::AnalyticsReady = true;
  engine.scenes().addScene("Start", [](engine::Engine&) {});
  // One named object is enough to show that the menu scene was loaded.
  engine.scenes().addScene("MainMenu", [](engine::Engine& e) { e.createObject("MainMenuPanel"); });
  // Captures `this`, so each load writes into this fixture's `scene` and `builds`.
  engine.scenes().addScene("Game_Play", [this](engine::Engine& e) { build(e); });
}

// Runs while the engine member is still alive. The engine is destroyed after this body, and the
// folder after the engine.
GuiTest::~GuiTest() {
  engine::StaticReset::resetAll();
}

void GuiTest::build(engine::Engine& e) {
  // Lets a test tell a real reload from a scene that merely looks fresh: after one restart the
  // count is 2.
  ++builds;
  // Drops the handles to the previous build, so a test cannot go on using a button of the old
  // scene through `scene`.
  scene = PlayScene{};

  // The countdown exists before the interface, as in the real play scene; the interface
  // sits on the object tagged "GameController".
  auto* timer = object(e, "Timer")->addComponent<Timer>();
  timer->timerText = label(e, "TimerText");
  timer->Timeup = object(e, "TimeUp", nullptr, false);
  scene.timer = timer;

  GameObject* controller = object(e, "GameController");
  controller->setTag("GameController");
  auto* gui = controller->addComponent<GamePlay_GUI_Handler>();
  // Read at build time, so a restart picks up whatever level is current then. The briefing below
  // reads the same value.
  gui->levelIndex = Global_Scripts::CurrLevelIndex;
  scene.gui = gui;

  GameObject* canvas = object(e, "Canvas");
  canvas->addComponent<engine::Canvas>();

  // Only the controls start visible. The other panels start inactive, so a test that finds one
  // open knows the handler opened it.
  gui->ControlsCanvas = panel(e, "Controls", canvas, true);
  gui->ObjectivePanel = panel(e, "ObjectivePanel", canvas, false);
  gui->pausedPanel = panel(e, "PausePanel", canvas, false);
  gui->successPanel = panel(e, "SuccessPanel", canvas, false);
  gui->failedPanel = panel(e, "FailPanel", canvas, false);
  gui->loadingPanel = panel(e, "LoadingPanel", canvas, false);

  // No two of the ten button rectangles overlap, even across panels, so the centre of one never
  // lies on another when several panels are open. The success and pause buttons share x positions
  // but sit at heights 200 and 300.
  scene.pause = button(e, "Pause", gui->ControlsCanvas.get(), {10, 650}, *gui,
                       &GamePlay_GUI_Handler::OnTapPause);
  scene.ok = button(e, "Ok", gui->ObjectivePanel.get(), {600, 100}, *gui,
                    &GamePlay_GUI_Handler::OnObjectiveOk);
  scene.resume = button(e, "Resume", gui->pausedPanel.get(), {100, 300}, *gui,
                        &GamePlay_GUI_Handler::OnTapResume);
  scene.pauseRestart = button(e, "PauseRestart", gui->pausedPanel.get(), {300, 300}, *gui,
                              &GamePlay_GUI_Handler::OnTapRestart);
  scene.pauseHome = button(e, "PauseHome", gui->pausedPanel.get(), {500, 300}, *gui,
                           &GamePlay_GUI_Handler::OnTapHome);
  scene.next = button(e, "Next", gui->successPanel.get(), {100, 200}, *gui,
                      &GamePlay_GUI_Handler::OnTapNext);
  scene.successRestart = button(e, "SuccessRestart", gui->successPanel.get(), {300, 200}, *gui,
                                &GamePlay_GUI_Handler::OnTapRestart_Success);
  scene.successHome = button(e, "SuccessHome", gui->successPanel.get(), {500, 200}, *gui,
                             &GamePlay_GUI_Handler::OnTapHome);
  scene.failRestart = button(e, "FailRestart", gui->failedPanel.get(), {700, 300}, *gui,
                             &GamePlay_GUI_Handler::OnTapRestart);
  scene.failHome = button(e, "FailHome", gui->failedPanel.get(), {900, 300}, *gui,
                          &GamePlay_GUI_Handler::OnTapHome);

  auto* result = gui->successPanel->addComponent<success_Panel>();
  scene.result = result;
  for (int i = 0; i < 3; ++i) {
    GameObject* star = object(e, "Star" + std::to_string(i), gui->successPanel.get());
    // Star images start disabled, so the ones enabled later are those the result panel awarded.
    star->addComponent<engine::Image>()->setEnabled(false);
    result->stars.push_back(star);
  }
  // The result panel locks its buttons while it opens, as the real one does.
  result->buttons = {scene.next->gameObject(), scene.successRestart->gameObject(),
                     scene.successHome->gameObject()};

  // Only the gameplay banner starts active, matching a level in progress.
  gui->GameplayBanner = object(e, "GameplayBanner");
  gui->SuccessBanner = object(e, "SuccessBanner", nullptr, false);
  gui->FailBanner = object(e, "FailBanner", nullptr, false);
  gui->PauseBanner = object(e, "PauseBanner", nullptr, false);

  for (int i = 0; i < kRifles; ++i) {
    const std::string n = std::to_string(i);
    // All rifles start active, so a test of the shown rifle also proves that the handler hid the
    // others.
    gui->GunsModel.push_back(object(e, "Rifle" + n));
    gui->GunsBolt.push_back(object(e, "Bolt" + n));
    gui->DummyGuns.push_back(object(e, "Dummy" + n));
  }
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    gui->UIButton.push_back(object(e, "HudButton" + n));
    GameObject* map = object(e, "MiniMap" + n);
    map->addComponent<engine::Image>();
    gui->MiniMapImg.push_back(map);
    gui->canvasFalse.push_back(object(e, "Hidden" + n, nullptr, false));
  }

  // The "authored" texts are markers: a test can tell a label the handler cleared or wrote from
  // one it never touched.
  gui->HuntedAnimal = label(e, "HuntedAnimal", "authored");
  gui->Objective = label(e, "Objective", "authored objective");
  // Targets exist for levels 0 to 39. Levels such as -1 or 40 have none, which some tests use on
  // purpose.
  gui->kills.assign(40, kTarget);
  gui->failedText = label(e, "FailedText");
  gui->failedText->gameObject()->setActive(false);
  gui->CrossHair_Image = object(e, "CrossHair");
  gui->Head_Shot_text = label(e, "HeadLine", "authored");
  gui->heart_Shot_text = label(e, "HeartLine", "authored");
  gui->Lungs_Shot_text = label(e, "LungsLine", "authored");
  gui->Hunt_Reward_text = label(e, "HuntLine", "authored");
  gui->TotalCash_text = label(e, "TotalLine", "authored");
  gui->hitText = label(e, "HitText")->gameObject();
  gui->ScoreText = label(e, "ScoreText")->gameObject();
  gui->hitText->setActive(false);
  gui->ScoreText->setActive(false);
  auto* bar = object(e, "LoadingBar", gui->loadingPanel.get())->addComponent<engine::Image>();
  bar->type = engine::Image::Type::Filled;
  bar->setFillAmount(0.0f);
  gui->loadingimage = bar;
  gui->HightObj = object(e, "HighProps");
  gui->LowObj = object(e, "LowProps");
  // A bare terrain component with no heights set; it only gives the handler something to refer to.
  gui->TerrainObj = object(e, "Terrain")->addComponent<engine::Terrain>();

  auto* briefing = object(e, "Briefing")->addComponent<Statement>();
  briefing->levelIndex = Global_Scripts::CurrLevelIndex;
  for (int i = 0; i < 40; ++i) briefing->headstatements.push_back("Briefing " + std::to_string(i));
  briefing->missionhead = label(e, "MissionHead");
  scene.briefing = briefing;
}

// The index is set before the load because build() copies it. The ASSERT leaves only this helper,
// not the calling test, so a failed build is reported here while the test runs on.
void GuiTest::startLevel(int level) {
  Global_Scripts::CurrLevelIndex = level;
  engine.scenes().load("Game_Play");
  // Built at the end of the first frame, started in the second.
  engine.runFrames(2);
  ASSERT_TRUE(scene.gui) << "the play scene was not built";
}

// Makes a new animal with 100 hit points and takes all of them in one hit. No frame is run, so
// tests that read the score straight after rely on the kill being counted within the call.
void GuiTest::killAnimal() {
  GameObject* animal = engine.createObject("Animal");
  auto* health = animal->addComponent<DamageManager>();
  health->hp = 100;
  health->ApplyDamage(100, engine::vec3(0.0f), 40.0f, 0);
}

// Game time follows the time scale: at 0.5, 2 s take about 240 frames of 1/60 s. At a scale of 0
// this loop would not end, so use runRealSeconds() while play is frozen.
void GuiTest::runGameSeconds(double seconds) {
  const double until = engine.time().gameTime + seconds;
  while (engine.time().gameTime < until) engine.runFrame();
}

void GuiTest::runRealSeconds(double seconds) {
  const double until = engine.time().realTime + seconds;
  while (engine.time().realTime < until) engine.runFrame();
}

void GuiTest::tap(const engine::Ref<engine::Button>& target) {
  ASSERT_TRUE(target) << "no such button";
  const engine::Rect rect = target->getComponent<engine::RectTransform>()->screenRect();
  // With an unscaled canvas, a button placed at (10, 650) is pressed at (50, 670).
  const engine::vec2 centre = rect.min() + rect.size() * 0.5f;
  // Both events are queued before the frame, so press and release reach the interface in the same
  // frame.
  input->push(engine::InputEvent::pointerDown(centre));
  input->push(engine::InputEvent::pointerUp(centre));
  engine.runFrame();
}

std::vector<std::string> GuiTest::takeEvents() {
  const auto& all = engine::Analytics::events();
  // Skips what earlier calls returned: with 3 events seen and 5 logged, the last 2 come back. The
  // list must only grow during a test, or the start would lie past the end.
  std::vector<std::string> fresh(all.begin() + std::ptrdiff_t(eventsSeen_), all.end());
  eventsSeen_ = all.size();
  return fresh;
}

}  // namespace game::testing
