#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/animation_clip.h"
#include "core/engine.h"
#include "support/log_capture.h"

namespace engine::testing {

// A clip that moves one part's position in a straight line from `from` to `to` over
// `length` seconds.
inline AnimationClipPtr slideClip(std::string name, std::string part, vec3 from, vec3 to,
                                  float length = 1.0f, WrapMode wrap = WrapMode::Loop) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, wrap);
  PartCurve curve;
  curve.part = std::move(part);
  curve.position = {{0.0f, from}, {length, to}};
  clip->addCurve(std::move(curve));
  return clip;
}

// A model at 60 frames per second: a root "model" with the parts "body" and, below it,
// "arm".
class ModelTest : public ::testing::Test {
 protected:
  ModelTest() {
    model = engine.createObject("model");
    body = engine.createObject("body", model->transform())->transform();
    arm = engine.createObject("arm", body)->transform();
  }

  Engine engine;
  GameObject* model = nullptr;
  Transform* body = nullptr;
  Transform* arm = nullptr;
};

}  // namespace engine::testing
