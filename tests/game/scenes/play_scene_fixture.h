#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "input/input_system.h"
#include "prefs/pref_store.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace game::testing {

// The real play scene, built from the game's data for one level at a time, on the fixed
// 1/60 s clock with a fresh save; widgets are tapped through the pointer path.
class PlaySceneTest : public ::testing::Test {
 protected:
  PlaySceneTest() {
    engine::StaticReset::resetAll();
    folder_ = std::filesystem::temp_directory_path() /
              ("scopehunt-play-" + std::to_string(::getpid()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
    engine_->addSystem<engine::PrefStore>(folder_);
    input_ = &engine::InputSystem::of(*engine_);
    engine::UiSystem::of(*engine_);
    registerScenes(engine_->scenes());
  }
  ~PlaySceneTest() override {
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Loads "Game_Play" for `level` and runs its first two frames.
  void play(int level) {
    Global_Scripts::CurrLevelIndex = level;
    ASSERT_TRUE(engine_->scenes().load("Game_Play"));
    engine_->runFrames(2);
  }

  // Presses and releases the named widget through the pointer path, in one frame.
  void tap(const std::string& buttonName) {
    engine::GameObject* object = engine_->find(buttonName);
    ASSERT_NE(object, nullptr) << buttonName;
    const engine::Rect rect = object->getComponent<engine::RectTransform>()->screenRect();
    const engine::vec2 centre = rect.center();
    input_->push(engine::InputEvent::pointerDown(centre));
    input_->push(engine::InputEvent::pointerUp(centre));
    engine_->runFrame();
  }

  // Runs frames until `seconds` of game (scaled) time have passed.
  void runGameSeconds(double seconds) {
    const double until = engine_->time().gameTime + seconds - 1e-9;
    while (engine_->time().gameTime < until) engine_->runFrame();
  }

  std::vector<engine::GameObject*> animals() const { return engine_->findAllWithTag("Enemy"); }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
};

}  // namespace game::testing
