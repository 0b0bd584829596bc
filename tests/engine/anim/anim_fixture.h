#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/animation_clip.h"
#include "core/engine.h"
#include "core/log.h"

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

// Collects the warning lines the engine log writes while it lives.
class LogCapture {
 public:
  LogCapture() {
    Log::setStderr(false);
    id_ = Log::addSink([this](Log::Level level, std::string_view line) {
      if (level != Log::Level::Info) lines.emplace_back(line);
    });
  }
  ~LogCapture() {
    Log::removeSink(id_);
    Log::setStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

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
