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

namespace game {

// The real play scene, built by the game's scene builders for one level at a time, driven
// on the fixed clock through the scripted input queue.
class PlayFixture : public ::testing::Test {
 protected:
  PlayFixture() {
    engine::StaticReset::resetAll();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::filesystem::temp_directory_path() / ("scopehunt-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(folder_);
    auto clock = std::make_unique<engine::FixedClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    engine_->addSystem<engine::PrefStore>(folder_);
    input_ = &engine::InputSystem::of(*engine_);
    engine::UiSystem::of(*engine_);
    registerScenes(engine_->scenes());
  }
  ~PlayFixture() override {
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Loads the play scene for `level` and lets it settle.
  void play(int level) {
    Global_Scripts::CurrLevelIndex = level;
    ASSERT_TRUE(engine_->scenes().load("Game_Play"));
    engine_->runFrames(2);
  }

  // A finger's tap on the centre of the named widget, then one frame.
  void tap(const std::string& name) {
    engine::GameObject* object = engine_->find(name);
    ASSERT_NE(object, nullptr) << name;
    const engine::vec2 centre =
        object->getComponent<engine::RectTransform>()->screenRect().center();
    input_->push(engine::InputEvent::pointerDown(centre));
    input_->push(engine::InputEvent::pointerUp(centre));
    engine_->runFrame();
  }

  // Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
  template <class Done>
  bool runUntil(Done done, double seconds) {
    const double until = gameTime() + seconds;
    while (!done()) {
      if (gameTime() > until) return false;
      engine_->runFrame();
    }
    return true;
  }

  // Runs frames until `seconds` of game (scaled) time have passed.
  void runGameSeconds(double seconds) {
    const double until = gameTime() + seconds - 1e-9;
    while (gameTime() < until) engine_->runFrame();
  }

  double gameTime() const { return engine_->time().gameTime; }
  std::vector<engine::GameObject*> animals() const { return engine_->findAllWithTag("Enemy"); }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::FixedClock* clock_ = nullptr;
  engine::InputSystem* input_ = nullptr;
};

}  // namespace game
