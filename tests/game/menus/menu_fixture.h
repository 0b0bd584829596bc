#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "input/input_system.h"
#include "menus/DailyRewards.h"
#include "nav/nav_system.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "services/network.h"
#include "state/Global_Scripts.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"
#include "ui/ui_system.h"

namespace game::testing {

// The game's own scene list on the fixed 60 Hz clock, with a fresh save in a temporary folder:
// the start and menu scenes are built by their scene builders and driven by taps through the
// pointer path.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    engine::StaticReset::resetAll();
    // Offline: no advertisement covers the menus in these tests.
    engine::Network::setOverride(engine::NetworkReachability::NotReachable);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder = std::filesystem::temp_directory_path() /
             ("scopehunt-menus-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0 / 60.0));
    engine->addSystem<engine::PrefStore>(folder);
    GameSystems::install(*engine, engine::AudioOutput::Headless);
    registerScenes(engine->scenes());
    // Today's daily reward is taken, so its panel stays closed unless a test clears this.
    DailyRewards::clock = [] { return kToday; };
    engine::Prefs::setInt(DailyRewards::kLastClaimKey, kToday);
    engine::Prefs::setInt(DailyRewards::kStreakKey, 1);
  }
  ~MenuTest() override {
    engine.reset();
    std::filesystem::remove_all(folder);
    engine::Network::setOverride(std::nullopt);
    engine::StaticReset::resetAll();
  }

  // Loads a scene by name and runs its first frames.
  void open(std::string_view scene) {
    ASSERT_TRUE(engine->scenes().load(scene));
    engine->runFrames(2);
  }
  // Opens the play scene on a level and waits until its briefing's OK takes presses. The
  // level's navigation mesh is made on a worker, which a loaded machine can make take longer
  // than any fixed number of frames, so the wait is for the mesh itself.
  void openLevel(int level) {
    Global_Scripts::CurrLevelIndex = level;
    open("Game_Play");
    engine->system<engine::NavSystem>()->waitForMesh();
    for (int frame = 0; frame < 600 && !interactive("OkButton"); ++frame) engine->runFrame();
  }
  // Any live object of that name, active or not.
  engine::GameObject* object(std::string_view name) const {
    for (engine::GameObject* candidate : engine->objects()) {
      if (candidate->name() == name) return candidate;
    }
    return nullptr;
  }
  // Whether the named object exists and is shown.
  bool shown(std::string_view name) const {
    engine::GameObject* found = object(name);
    return found && found->activeInHierarchy();
  }
  // Presses and releases the named widget at its centre, in one frame; false when it is
  // not on screen or not pressable.
  bool tap(std::string_view name) {
    engine::GameObject* target = engine->find(name);
    if (!target) return false;
    auto* widget = target->getComponent<engine::Selectable>();
    if (widget && !widget->isInteractive()) return false;
    const engine::Rect rect = target->getComponent<engine::RectTransform>()->screenRect();
    const engine::vec2 centre = rect.min() + rect.size() * 0.5f;
    // A finger reaches only what nothing covers.
    if (widget && engine::UiSystem::of(*engine).handlerAt(centre) !=
                      static_cast<engine::PointerHandler*>(widget)) {
      return false;
    }
    auto& input = engine::InputSystem::of(*engine);
    input.push(engine::InputEvent::pointerDown(centre));
    input.push(engine::InputEvent::pointerUp(centre));
    engine->runFrame();
    return true;
  }
  // Whether the named widget is shown and takes presses.
  bool interactive(std::string_view name) const {
    engine::GameObject* found = object(name);
    auto* widget = found ? found->getComponent<engine::Selectable>() : nullptr;
    return widget && widget->isInteractive();
  }
  // Runs frames until `seconds` of game time have passed.
  void runSeconds(double seconds) {
    const double until = engine->time().gameTime + seconds;
    while (engine->time().gameTime < until - 1e-9) engine->runFrame();
  }
  std::string activeScene() const { return engine->scenes().activeName(); }

  // The local calendar day the fixture's clock reads.
  static constexpr int kToday = 20000;

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::testing
