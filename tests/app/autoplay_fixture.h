#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/autoplay_player.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/random.h"
#include "core/statics.h"
#include "prefs/pref_store.h"
#include "render/render_system.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"

namespace app::testing {

// The game as the autoplay run starts it: fixed 60 Hz clock, headless sound, a fresh save in
// a temporary folder, a fixed seed and the game's own scene list.
class AutoplayFixture : public ::testing::Test {
 protected:
  AutoplayFixture() {
    engine::StaticReset::resetAll();
    engine::Random::seed(1);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder = std::filesystem::temp_directory_path() /
             ("scopehunt-autoplay-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0 / 60.0));
    engine->addSystem<engine::PrefStore>(folder);
    game::GameSystems::install(*engine, engine::AudioOutput::Headless);
    game::registerScenes(engine->scenes());
    // As in a headless run of the game: nobody looks, so no frame is drawn.
    engine::RenderSystem::of(*engine).setDrawOnDemand(true);
    player = std::make_unique<AutoplayPlayer>(*engine);
  }
  ~AutoplayFixture() override {
    player.reset();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<AutoplayPlayer> player;
};

}  // namespace app::testing
