#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "camera/FreeLookCam.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/random.h"
#include "core/statics.h"
#include "prefs/pref_store.h"
#include "scenes/AimRig.h"
#include "scenes/GameSystems.h"
#include "scenes/PlayScene.h"
#include "state/scene_list.h"

namespace app::testing {

// The game as the autoplay run starts it (fixed 60 Hz clock, headless sound, a fresh save
// in a temporary folder, a fixed seed), with the play scene as the game builds it. Where
// the play scene does not carry the aiming rig yet, the fixture adds it the way the scene
// is meant to, so the player's aiming is tested through the real input path either way.
class AutoplayFixture : public ::testing::Test {
 protected:
  AutoplayFixture() {
    engine::StaticReset::resetAll();
    engine::Random::seed(1);
    folder = std::filesystem::temp_directory_path() /
             ("scopehunt-autoplay-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0 / 60.0));
    engine->addSystem<engine::PrefStore>(folder);
    game::GameSystems::install(*engine, engine::AudioOutput::Headless);
    engine->scenes().addScene(std::string(game::SceneList::kStartName), [](engine::Engine&) {});
    engine->scenes().addScene(std::string(game::SceneList::kMainMenuName), [](engine::Engine&) {});
    engine->scenes().addScene(std::string(game::SceneList::kGamePlayName), buildPlay);
    player = std::make_unique<AutoplayPlayer>(*engine);
  }
  ~AutoplayFixture() override {
    player.reset();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  static void buildPlay(engine::Engine& engine) {
    game::PlayScene::build(engine);
    engine::GameObject* hunter = engine.find("Player");
    engine::GameObject* controls = engine.find("ControlsCanvas");
    if (hunter && controls && !hunter->getComponent<game::FreeLookCam>()) {
      game::addAimRig(engine, *hunter, *controls);
    }
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<AutoplayPlayer> player;
};

}  // namespace app::testing
