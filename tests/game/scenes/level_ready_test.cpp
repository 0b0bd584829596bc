#include <gtest/gtest.h>

#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav/nav_system.h"
#include "play_fixture.h"
#include "scenes/GameSystems.h"

namespace game {
namespace {

// The play scene with the game's own systems, its navigation mesh made off the frame.
class LevelReadyTest : public PlayFixture {
 protected:
  LevelReadyTest() {
    GameSystems::install(*engine_, engine::AudioOutput::Headless);
    nav_ = engine_->system<engine::NavSystem>();
  }
  engine::NavSystem* nav_ = nullptr;
};

TEST_F(LevelReadyTest, TheBriefingWaitsForTheMeshAndALevelOnTheSameGroundBuildsNone) {
  ASSERT_NE(nav_, nullptr);
  nav_->setBuildsHeld(true);
  play(0);
  ASSERT_TRUE(nav_->meshPending());
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);

  // OK does nothing while the level is not ready, so no second of the countdown is lost.
  tap("OkButton");
  EXPECT_FALSE(Global_Scripts::GameStarted);
  EXPECT_TRUE(gui->ObjectivePanel->activeSelf());
  const float timeBefore = Timer::timemanager->time;
  engine_->runFrames(30);
  EXPECT_EQ(Timer::timemanager->time, timeBefore);

  nav_->setBuildsHeld(false);
  nav_->waitForMesh();
  ASSERT_NE(nav_->mesh(), nullptr);
  EXPECT_EQ(nav_->lastSource(), engine::NavSystem::MeshSource::Build);
  engine_->runFrame();
  tap("OkButton");
  EXPECT_TRUE(Global_Scripts::GameStarted);
  EXPECT_FALSE(gui->ObjectivePanel->activeSelf());

  // Level 20 is played on level 0's ground with other animals: the animals' hit zones are
  // not part of the mesh, so the mesh is the one already made.
  const std::uint64_t built = engine::NavMeshBuilder::tilesBuilt();
  play(20);
  EXPECT_FALSE(nav_->meshPending());
  ASSERT_NE(nav_->mesh(), nullptr);
  EXPECT_EQ(nav_->lastSource(), engine::NavSystem::MeshSource::Memory);
  EXPECT_EQ(engine::NavMeshBuilder::tilesBuilt(), built);
}

}  // namespace
}  // namespace game
