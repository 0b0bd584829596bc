/*
 * Loads a real play layout and checks its surroundings: snow or rain, the scope's reflection, the
 * turning sky, the fans and the roof vents. The weather tests set the static Game_Handler::Snow
 * before play() and then compare the live handler's renderer lists with its snow materials. The
 * turning tests set the time scale or the clock step, run a known number of frames and measure the
 * angle gained.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "audio/audio_source.h"
#include "level/FanRotate.h"
#include "level/Game_Handler.h"
#include "play_fixture.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/render_settings.h"

namespace game {
namespace {

class EnvironmentTest : public PlayFixture {
 protected:
  // Needs a scene built by play(), since the static instance is what it hands out.
  Game_Handler& handler() const {
    Game_Handler* live = Game_Handler::instance.get();
    EXPECT_NE(live, nullptr);
    return *live;
  }

  // Points into the live Game_Handler, so a list of groups is good only as long as that scene and
  // must be taken again after another load.
  struct Group {
    const char* name;
    const Game_Handler::Renderers* renderers;
    const std::shared_ptr<engine::Material>* snow;
  };
  std::vector<Group> groups() const {
    Game_Handler& h = handler();
    return {{"cliffs", &h.CliffMesh, &h.SnowCliff},
            {"dirt", &h.DirtEdgeMesh, &h.SnowDirtEdge},
            {"brush", &h.GroundBrushMesh, &h.SnowGroudBrush},
            {"trees", &h.TreeMesh, &h.SnowTrees},
            {"walls", &h.WallMesh, &h.SnowWallRoof},
            {"pipes", &h.PipeMesh, &h.SnowPiper},
            {"terrain", &h.TerrainMesh, &h.SnowTerrain},
            {"facades", &h.TexFasedMesh, &h.SnowTexFased}};
  }

  // A missing object, one without an audio source and a silent source all count as not sounding.
  static bool sounding(const char* name, engine::Engine& engine) {
    engine::GameObject* object = engine.find(name);
    auto* source = object ? object->getComponent<engine::AudioSource>() : nullptr;
    return source && source->isPlaying();
  }

  // Layout 11 has every kind of prop the groups cover.
  static constexpr int kLevel = 11;
};

TEST_F(EnvironmentTest, SnowDressesEveryGroupAndTheScopeAndLeavesTheRainOff) {
  Game_Handler::Snow = true;
  play(kLevel);
  for (const Group& group : groups()) {
    SCOPED_TRACE(group.name);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(group.renderers->empty()) << "the layout has this kind of surface";
    ASSERT_TRUE(*group.snow);
    EXPECT_GT((*group.snow)->getFloat("_Snow"), 0.0f);
    for (const auto& renderer : *group.renderers) {
      // Compares the material objects themselves: the whole group shares one snow material, not
      // equal copies.
      EXPECT_EQ(renderer->sharedMaterial(), *group.snow);
    }
  }
  // Entry 0 of the cube maps goes with snow and entry 1 with rain.
  EXPECT_EQ(handler().ScopeMaterial->getTexture("_Cube"), handler().ScopeCupemap[0]);
  EXPECT_FALSE(handler().Raining->activeSelf());
  EXPECT_FALSE(handler().ForestSound->activeSelf());
  EXPECT_TRUE(sounding("Snowing", *engine_)) << "falling snow and the snow wind";
}

TEST_F(EnvironmentTest, TheForestRainsAndSoundsAndKeepsItsOwnLook) {
  Game_Handler::Snow = false;
  play(kLevel);
  for (const Group& group : groups()) {
    SCOPED_TRACE(group.name);
    ASSERT_FALSE(group.renderers->empty());
    for (const auto& renderer : *group.renderers) {
      EXPECT_NE(renderer->sharedMaterial(), *group.snow);
      EXPECT_FALSE(renderer->sharedMaterial()->hasProperty("_Snow"));
    }
  }
  EXPECT_EQ(handler().ScopeMaterial->getTexture("_Cube"), handler().ScopeCupemap[1]);
  EXPECT_TRUE(sounding("Raining", *engine_));
  EXPECT_TRUE(sounding("ForestSound", *engine_));
  EXPECT_EQ(engine_->find("Snowing"), nullptr);
}

TEST_F(EnvironmentTest, EveryRifleScopeShowsTheEnvironmentsReflection) {
  play(kLevel);
  int lenses = 0;
  for (auto* renderer : engine_->findObjectsOfType<engine::MeshRenderer>(true)) {
    if (renderer->gameObject()->name() != "ScopeLens") continue;
    ++lenses;
    EXPECT_EQ(renderer->sharedMaterial(), handler().ScopeMaterial);
  }
  // Without this, a scene with no lens at all would pass.
  EXPECT_GT(lenses, 0);
}

TEST_F(EnvironmentTest, TheSkyTurnsWithPlayTime) {
  play(kLevel);
  const auto& sky = engine::RenderSettings::skybox();
  ASSERT_TRUE(sky);
  const struct {
    float scale;
    double degreesPerRealSecond;
  } cases[] = {{1.0f, 1.0}, {0.5f, 0.5}, {0.001f, 0.001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    engine::Time::setTimeScale(c.scale);
    // One frame at the new scale goes by before the first reading, so the change itself stays out
    // of the measurement.
    engine_->runFrame();
    const float before = sky->getFloat("_Rotation");
    engine_->runFrames(120);
    // 120 frames are two real seconds, so a scale of 0.5 must give 2.0 * 0.5 = 1 degree.
    EXPECT_NEAR(sky->getFloat("_Rotation") - before, 2.0 * c.degreesPerRealSecond, 1e-3);
  }
}

TEST_F(EnvironmentTest, TheFansOnTheBuildingsTurnPerPhysicsStepWhateverTheFrameRate) {
  play(kLevel);
  engine::GameObject* fan = engine_->find("Fan");
  ASSERT_NE(fan, nullptr);
  auto* spin = fan->getComponent<FanRotate>();
  // Degrees per physics step, not per second.
  spin->speed = 2.0f;
  spin->RotateAxis = FanRotate::Axis::Y;
  fan->transform()->setLocalEulerAngles({0, 0, 0});
  engine::Time::setTimeScale(1.0f);
  const double step = engine::Time::fixedDeltaTime();
  // 10 physics steps' worth of time, first in small frames, then in large ones.
  for (const double frame : {step / 4.0, step * 2.0}) {
    SCOPED_TRACE(frame);
    fan->transform()->setLocalEulerAngles({0, 0, 0});
    clock_->setStep(frame);
    // Small frames of a quarter step need 40 frames for ten steps, large ones of two steps need 5.
    const int frames = int(std::lround(10.0 * step / frame));
    engine_->runFrames(frames);
    // Ten steps of 2 degrees make 20. The tolerance is one step, as the frames may end just before
    // or after a physics step falls due.
    EXPECT_NEAR(fan->transform()->localEulerAngles().y, 20.0f, 2.0f + 0.01f);
  }
}

TEST_F(EnvironmentTest, TheRoofVentsSpinUprightWithTheFrameTime) {
  play(kLevel);
  engine::GameObject* vent = engine_->find("RoofVent");
  ASSERT_NE(vent, nullptr);
  engine::Time::setTimeScale(1.0f);
  engine_->runFrame();
  const glm::vec3 before = vent->transform()->eulerAngles();
  engine_->runFrames(30);  // half a second
  const glm::vec3 after = vent->transform()->eulerAngles();
  // Adding 360 before fmod handles a turn past zero: from 350 to 40 is -310, which becomes 50.
  // Fifty degrees in half a second is 100 a second.
  EXPECT_NEAR(std::fmod(after.y - before.y + 360.0f, 360.0f), 50.0f, 0.5f);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.z, before.z, 1e-3f);
}

}  // namespace
}  // namespace game
