#include "scenes/MenuBackdrop.h"

#include <memory>

#include "content/GameData.h"
#include "content/LayoutBuilder.h"
#include "core/game_object.h"
#include "menus/BackdropPan.h"
#include "nav/nav_system.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/render_settings.h"

namespace game {

namespace {

// Fewer height samples than a level's ground: the backdrop is seen from afar, never walked.
constexpr int kResolution = 65;
// Above the hunter's eye, looking a little down over the ground.
constexpr float kLift = 5.0f;
constexpr float kPitch = 7.0f;

// The low sun's warm sky, haze and shade.
void dressEvening() {
  auto sky = std::make_shared<engine::Material>("Skybox");
  sky->setName("evening sky");
  sky->setColor("_Tint", {0.98f, 0.62f, 0.40f, 1.0f});
  sky->setFloat("_Rotation", 0.0f);
  engine::RenderSettings::setSkybox(std::move(sky));
  engine::RenderSettings::setFog(true);
  engine::RenderSettings::setFogColor({0.86f, 0.58f, 0.42f, 1.0f});
  engine::RenderSettings::setFogMode(engine::FogMode::ExponentialSquared);
  engine::RenderSettings::setFogDensity(0.0045f);
  engine::RenderSettings::setAmbientLight({0.62f, 0.48f, 0.40f, 1.0f});
}

}  // namespace

engine::GameObject* MenuBackdrop::build(engine::Engine& engine) {
  const GameData& data = GameData::get();
  const LayoutEntry& ground = data.layout(kLayout);
  const LayoutPlan plan = LayoutBuilder::plan(ground, data.groundSize, kResolution);
  engine::GameObject* world = LayoutBuilder::build(engine, ground, plan, nullptr);
  world->setActive(true);
  // Nothing walks the backdrop: its ground needs no navigation mesh.
  if (auto* nav = engine.system<engine::NavSystem>()) nav->leaveSceneUnwalked();
  dressEvening();

  engine::GameObject* eye = engine.createObject("BackdropCamera");
  eye->transform()->setPosition(plan.eye() + engine::vec3(0.0f, kLift, 0.0f));
  eye->transform()->setEulerAngles({kPitch, plan.startYaw, 0.0f});
  auto* camera = eye->addComponent<engine::Camera>();
  // Under the shop's rifle camera and the interface.
  camera->setDepth(-10.0f);
  camera->setFieldOfView(50.0f);
  camera->setNearClipPlane(0.3f);
  camera->setFarClipPlane(500.0f);
  eye->addComponent<BackdropPan>();
  return world;
}

}  // namespace game
