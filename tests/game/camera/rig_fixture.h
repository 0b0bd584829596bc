#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "input/input_system.h"
#include "render/camera.h"

namespace game::testing {

// Adds the queued amounts to the drag axes in its per-frame step, one entry per frame. It is
// created before the rig under test, so it runs first in the frame, as a drag area feeding
// the axes during the input step would.
class AxisFeeder final : public engine::Behaviour {
  ENGINE_COMPONENT(AxisFeeder)

  std::vector<engine::vec2> frames;

 protected:
  void update() override {
    if (frames.empty()) return;
    auto& input = engine::InputSystem::of(gameObject()->engine());
    input.addToAxis("Mouse X", frames.front().x);
    input.addToAxis("Mouse Y", frames.front().y);
    frames.erase(frames.begin());
  }
};

// An engine on the fixed 60 Hz clock with a fresh process state, an axis feeder and a rig
// hierarchy: "Rig" (root) > "Pivot" > "Camera" (a 60-degree camera).
//
// Hand-built on purpose: the look tests feed exact drag amounts frame by frame and read the
// angles back, which only a rig with nothing else turning it shows exactly. The play scene's
// rig is built and dragged through its drag area by camera/aim_rig_test and
// scenes/hud_layout_test.
class RigFixture : public ::testing::Test {
 protected:
  RigFixture() {
    engine::StaticReset::resetAll();
    engine::InputSystem::of(engine);
    feeder = engine.createObject("Feeder")->addComponent<AxisFeeder>();
    rig = engine.createObject("Rig");
    pivot = engine.createObject("Pivot", rig->transform());
    cameraObject = engine.createObject("Camera", pivot->transform());
    camera = cameraObject->addComponent<engine::Camera>();
    camera->setFieldOfView(60.0f);
  }

  // Feeds one frame of drag and runs it.
  void drag(float x, float y) {
    feeder->frames.push_back({x, y});
    engine.runFrame();
  }

  engine::Engine engine;
  AxisFeeder* feeder = nullptr;
  engine::GameObject* rig = nullptr;
  engine::GameObject* pivot = nullptr;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
};

// An angle in degrees brought into (-180, 180].
inline float signedAngle(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace game::testing
