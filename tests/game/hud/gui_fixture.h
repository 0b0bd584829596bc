#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/ref.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "ui/button.h"
#include "ui/rect.h"

namespace game {
class Statement;
class success_Panel;
class Timer;
}  // namespace game

namespace game::testing {

// What one build of the play-scene fixture made; rebuilt on every load of "Game_Play".
struct PlayScene {
  engine::Ref<GamePlay_GUI_Handler> gui;
  engine::Ref<Statement> briefing;
  engine::Ref<success_Panel> result;
  engine::Ref<Timer> timer;
  // Buttons bound to the interface's operations, on the panels a player finds them on.
  engine::Ref<engine::Button> pause, ok, resume, pauseRestart, pauseHome, next, successRestart,
      successHome, failRestart, failHome;
};

// A small play scene around one GamePlay_GUI_Handler: panels, banners, labels, rifles, a
// briefing and a success panel, with the interface's operations bound to real buttons. The
// build list is "Start", "MainMenu" and "Game_Play" so that the navigation really loads and
// reloads scenes. Frames run on the fixed 1/60 s clock; the save lives in a fresh folder.
//
// Hand-built on purpose: these tests wait out the success delay, the restart bar and the
// frozen time scales frame by frame, thousands of frames in all. A frame of the real play
// scene (animals, physics, navigation) costs about 50 ms under the sanitizers, which took
// this suite from about 2 s to over 4 minutes when it ran on PlayScene::build. A fixed target
// of kTarget per level also keeps these tests independent of the level data's tuning. The
// real scene is held to what this copy assumes by scenes/play_scene_wiring_test, and its
// outcome through the real taps by scenes/play_scene_test.
class GuiTest : public ::testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;

  // Loads the play scene for `level` and runs until the interface has had its first frame.
  void startLevel(int level);
  // Kills one animal of the level the way a shot does.
  void killAnimal();
  // Runs frames until `seconds` of game (scaled) time have passed.
  void runGameSeconds(double seconds);
  // Runs frames until `seconds` of real time have passed.
  void runRealSeconds(double seconds);
  // Presses and releases `button` through the pointer path, in one frame.
  void tap(const engine::Ref<engine::Button>& button);
  // Analytics events logged since the last call.
  std::vector<std::string> takeEvents();

  GamePlay_GUI_Handler& gui() { return *scene.gui; }

  // The kill target every level of the fixture has.
  static constexpr int kTarget = 3;
  // Rifle models the fixture has, indices 0 to 4.
  static constexpr int kRifles = 5;

  // Removed after the engine (declared first, destroyed last), which saves on destruction.
  struct TempFolder {
    TempFolder();
    ~TempFolder();
    std::filesystem::path path;
  } folder;
  engine::Engine engine;
  engine::InputSystem* input = nullptr;
  PlayScene scene;
  int builds = 0;

 private:
  void build(engine::Engine& e);
  std::size_t eventsSeen_ = 0;
};

}  // namespace game::testing
