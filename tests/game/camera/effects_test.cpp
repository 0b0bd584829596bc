/*
 * Checks the effects on cameras and models: shaking, outlining, turning to face the camera, and
 * highlighting the animal in the middle of the view. Each test builds a small scene, runs frames
 * on a fixed clock and reads back positions, material values or outline state. An
 * outlineController writes to its own model's material, and AnimalHighlight switches a group of
 * them together as the main camera's aim moves on or off the animal. That switch waits for a drawn
 * frame, so drawing on demand has its own test.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "camera/AnimalHighlight.h"
#include "camera/CameraShake.h"
#include "camera/LookAtCamera.h"
#include "camera/outlineController.h"
#include "content/AnimalBuilder.h"
#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/render_system.h"

namespace game {
namespace {

using engine::GameObject;
using engine::vec3;

// Statics are reset for each test because some state, such as the time scale and
// outlineController::inst, is kept outside the engine object.
class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() { engine::StaticReset::resetAll(); }

  CameraShake* shakerAt(vec3 start, float big, float small) {
    GameObject* object = engine.createObject("Shaken");
    // The position is set before the first frame, because the shake takes the place where it
    // starts as the centre of its drift.
    object->transform()->setPosition(start);
    auto* shake = object->addComponent<CameraShake>();
    shake->bigRadius = big;
    shake->smallRadius = small;
    return shake;
  }

  // An animal 30 m ahead of the main camera, which looks straight at it.
  std::pair<GameObject*, GameObject*> animalUnderTheCrosshair() {
    const AnimalKind& kind = GameData::get().animal(GameData::get().level(3).animal);
    GameObject* templates = engine.createObject("Templates");
    GameObject* templ = AnimalBuilder::buildTemplate(engine, kind, templates->transform(), {});
    GameObject* animal = engine::instantiate(*templ, {0, 0, 30}, {});
    GameObject* eye = engine.createObject("Eye");
    eye->setTag("MainCamera");
    eye->addComponent<engine::Camera>();
    // The camera looks along +z by default, so at 60 percent of the animal's height its line of
    // sight meets the body instead of passing over it or between the legs.
    eye->transform()->setPosition({0, kind.height * 0.6f, 0});
    return {animal, eye};
  }

  // Time advances by the same step in every frame, so the limits on movement per frame do not
  // depend on the machine.
  engine::Engine engine{std::make_unique<engine::FixedClock>()};
};

TEST_F(EffectsTest, CameraShakeDriftsAroundItsStartWithinTheRadiiInItsOwnPlane) {
  const vec3 start{4.0f, 2.0f, -3.0f};
  CameraShake* shake = shakerAt(start, 3.0f, 0.5f);
  float farthest = 0.0f;
  vec3 previous = start;
  for (int frame = 0; frame < 600; ++frame) {
    engine.runFrame();
    const vec3 at = shake->transform()->position();
    ASSERT_FLOAT_EQ(at.z, start.z);
    // The two radii add up on each axis: 3.0 + 0.5 = 3.5. The limit holds for x and y separately,
    // so the straight distance from the start may be larger, up to about 4.95 on the diagonal.
    ASSERT_LE(std::abs(at.x - start.x), 3.5f + 1e-4f);
    ASSERT_LE(std::abs(at.y - start.y), 3.5f + 1e-4f);
    // Smooth: after the first offset, a 60 Hz frame moves it a little, never a jump.
    if (frame > 0) {
      EXPECT_LT(glm::length(at - previous), 0.2f) << frame;
    }
    farthest = std::max(farthest, glm::length(at - start));
    previous = at;
  }
  // Without this, a shake that never moved would pass all the limits above.
  EXPECT_GT(farthest, 0.5f) << "it does drift";
  EXPECT_EQ(shake->initPos, start);
}

TEST_F(EffectsTest, CameraShakeWithNoRadiiStaysPut) {
  CameraShake* shake = shakerAt({1, 2, 3}, 0.0f, 0.0f);
  engine.runFrames(120);
  // Exact equality is right here: with both radii at zero the offset is exactly zero, with no
  // rounding to allow for.
  EXPECT_EQ(shake->transform()->position(), vec3(1, 2, 3));
}

TEST_F(EffectsTest, CameraShakeHoldsItsOffsetWhileTimeStandsStill) {
  CameraShake* shake = shakerAt({0, 0, 0}, 3.0f, 0.5f);
  engine.runFrames(30);
  engine::Time::setTimeScale(0.0f);
  // One frame runs after time stops and before the position is noted, so that both readings are
  // taken with time standing still.
  engine.runFrame();
  const vec3 held = shake->transform()->position();
  engine.runFrames(60);
  EXPECT_EQ(shake->transform()->position(), held);
  engine::Time::setTimeScale(1.0f);
  engine.runFrames(30);
  EXPECT_NE(shake->transform()->position(), held);
}

TEST_F(EffectsTest, OutlineShowsOnTheModelsOwnMaterialAndHides) {
  auto shared = std::make_shared<engine::Material>("Animal");
  GameObject* a = engine.createObject("A");
  GameObject* b = engine.createObject("B");
  for (GameObject* object : {a, b}) {
    object->addComponent<engine::MeshRenderer>()->setSharedMaterial(shared);
  }
  auto* outline = a->addComponent<outlineController>();
  outline->maxOutlineWidth = 0.05f;
  outline->OutlineColor = {0, 1, 0, 1};
  // The first frame lets the controller start, which is when it registers itself as inst and finds
  // its renderer.
  engine.runFrame();
  EXPECT_EQ(outlineController::inst.get(), outline);
  outline->showOutline();
  // Fetched after showOutline(), when the renderer holds a material of its own instead of the one
  // shared with the other model. Hiding must reset this same material, which the check after
  // HideOutline() reads.
  const auto own = a->getComponent<engine::MeshRenderer>()->sharedMaterial();
  EXPECT_FLOAT_EQ(own->getFloat("_Outline"), 0.05f);
  EXPECT_EQ(own->getColor("_OutlineColor"), engine::Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(shared->getFloat("_Outline"), 0.0f) << "the other model is not outlined";
  outline->HideOutline();
  EXPECT_FLOAT_EQ(own->getFloat("_Outline"), 0.0f);
  EXPECT_FALSE(outline->outlineShown());
}

TEST_F(EffectsTest, HideOutlineWithoutARendererDoesNothing) {
  auto* outline = engine.createObject("Bare")->addComponent<outlineController>();
  engine.runFrame();
  // The first frame has run and found no renderer. Both calls must cope with that, and showing
  // must not claim an outline that nobody can see.
  EXPECT_FALSE(outline->renderer);
  outline->HideOutline();
  outline->showOutline();
  EXPECT_FALSE(outline->outlineShown());
}

TEST_F(EffectsTest, LookAtCameraFacesTheCameraEveryFrameOrOnlyAtStart) {
  GameObject* eye = engine.createObject("Eye");
  eye->setTag("MainCamera");
  eye->addComponent<engine::Camera>();
  eye->transform()->setPosition({0, 0, -10});
  GameObject* follows = engine.createObject("Label");
  follows->transform()->setPosition({0, 0, 0});
  follows->addComponent<LookAtCamera>();
  GameObject* once = engine.createObject("Sign");
  once->transform()->setPosition({0, 0, 0});
  // Set before the first frame, in which this object turns once and then keeps its direction.
  once->addComponent<LookAtCamera>()->lookOnlyOnAwake = true;
  engine.runFrame();
  for (GameObject* object : {follows, once}) {
    // A dot product of 1 between unit vectors means the same direction. From the origin, a camera
    // at z = -10 lies along (0, 0, -1), and after its move to x = 10 it lies along (1, 0, 0).
    EXPECT_NEAR(glm::dot(object->transform()->forward(), vec3(0, 0, -1)), 1.0f, 1e-4f);
  }
  eye->transform()->setPosition({10, 0, 0});
  engine.runFrame();
  EXPECT_NEAR(glm::dot(follows->transform()->forward(), vec3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(once->transform()->forward(), vec3(0, 0, -1)), 1.0f, 1e-4f)
      << "faces where the camera was at start";
}

TEST_F(EffectsTest, TheAnimalUnderTheCrosshairIsOutlinedUntilTheAimLeavesIt) {
  auto [animal, eye] = animalUnderTheCrosshair();
  engine.runFrames(2);
  auto* highlight = animal->getComponent<AnimalHighlight>();
  ASSERT_NE(highlight, nullptr);
  // With no parts the loops below would check nothing and still pass.
  ASSERT_FALSE(highlight->parts.empty());
  EXPECT_TRUE(highlight->shown()) << "the crosshair rests on the animal";
  for (const auto& part : highlight->parts) EXPECT_TRUE(part->outlineShown());
  // Turns the view from +z to +x, which leaves the animal off to the side, and a single frame must
  // be enough to clear the outline.
  eye->transform()->setEulerAngles({0, 90, 0});
  engine.runFrame();
  EXPECT_FALSE(highlight->shown());
  for (const auto& part : highlight->parts) EXPECT_FALSE(part->outlineShown());
}

TEST_F(EffectsTest, ARunThatDrawsOnDemandOutlinesTheAimedAtAnimalInEveryFrameItDraws) {
  auto [animal, eye] = animalUnderTheCrosshair();
  engine::RenderSystem& render = engine::RenderSystem::of(engine);
  render.setDrawOnDemand(true);
  auto* highlight = animal->getComponent<AnimalHighlight>();
  ASSERT_NE(highlight, nullptr);
  // The outline only shows in a drawn frame: one nobody sees leaves it as it was.
  struct Step {
    const char* what;
    float yaw;
    bool drawn;
    bool outlined;
  };
  // Each row starts from the state the row before it left, so their order matters. In the third
  // the aim has gone but the outline stays, because no frame was drawn since, and the fourth draws
  // one and clears it.
  const Step steps[] = {{"aimed at, not drawn", 0, false, false},
                        {"aimed at, drawn", 0, true, true},
                        {"aim gone, not drawn", 90, false, true},
                        {"aim gone, drawn", 90, true, false},
                        {"aimed at again, drawn", 0, true, true}};
  for (const Step& step : steps) {
    eye->transform()->setEulerAngles({0, step.yaw, 0});
    if (step.drawn) render.drawNextFrame();
    // The request covers one frame, so a drawn step runs exactly one. An undrawn step runs three,
    // to show that the outline does not change however often the game updates unseen.
    engine.runFrames(step.drawn ? 1 : 3);
    EXPECT_EQ(highlight->shown(), step.outlined) << step.what;
    for (const auto& part : highlight->parts) {
      EXPECT_EQ(part->outlineShown(), step.outlined) << step.what;
    }
  }
}

}  // namespace
}  // namespace game
