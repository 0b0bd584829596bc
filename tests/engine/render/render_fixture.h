#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/statics.h"
#include "render/camera.h"
#include "render/headless_render_backend.h"
#include "render/render_system.h"

namespace engine::testing {

// Puts every process-wide setting back to its start value before and after a test, and
// keeps the expected warnings off the test output.
struct FreshStatics {
  FreshStatics() {
    StaticReset::resetAll();
    Log::setStderr(false);
  }
  ~FreshStatics() {
    Log::setStderr(true);
    StaticReset::resetAll();
  }
};

// An engine on the fixed 1/60 s clock with helpers for cameras and the headless counts.
class RenderTest : public ::testing::Test, private FreshStatics {
 protected:
  Camera* makeCamera(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                     glm::vec3 eulerDegrees = glm::vec3(0.0f), const std::string& tag = "") {
    GameObject* object = engine.createObject(name);
    if (!tag.empty()) object->setTag(tag);
    object->transform()->setPosition(position);
    object->transform()->setEulerAngles(eulerDegrees);
    return object->addComponent<Camera>();
  }

  RenderSystem& renderSystem() { return RenderSystem::of(engine); }

  const RenderStats& lastFrame() {
    return static_cast<HeadlessRenderBackend&>(renderSystem().backend()).lastFrame();
  }

  Engine engine;
};

}  // namespace engine::testing
