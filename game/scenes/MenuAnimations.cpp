/*
 * Builds two one-state animator controllers from key frames written in code and hands them out
 * through static getters. Each controller is made in a function-local static on the first call,
 * and later calls return the same shared pointer, so a change to it reaches all its users.
 */
#include "scenes/MenuAnimations.h"

#include <memory>

#include "core/transform.h"

namespace game {

namespace {

engine::AnimatorControllerPtr single(const char* state, engine::AnimationClipPtr clip) {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorController::Layer& layer = controller->addLayer("Base");
  layer.states.push_back({state, std::move(clip), 1.0f});
  return controller;
}

engine::quat turn(float degrees) {
  return engine::eulerToQuat({0.0f, 0.0f, degrees});
}

}  // namespace

engine::AnimatorControllerPtr MenuAnimations::lockOpening() {
  static const engine::AnimatorControllerPtr controller = [] {
    auto clip =
        std::make_shared<engine::AnimationClip>("LockOpen", 2.5f, engine::WrapMode::ClampForever);
    engine::PartCurve padlock;
    // The scale holds at 1.25 from 0.6 s to 1.6 s, which keeps the padlock large while the shake
    // runs. The last key is 0, and ClampForever holds it there.
    padlock.scale = {{0.0f, engine::vec3(1.0f)},
                     {0.6f, engine::vec3(1.25f)},
                     {1.6f, engine::vec3(1.25f)},
                     {2.5f, engine::vec3(0.0f)}};
    padlock.rotation = {{0.0f, turn(0)},   {0.8f, turn(12)}, {1.0f, turn(-12)}, {1.2f, turn(12)},
                        {1.4f, turn(-12)}, {1.6f, turn(0)},  {2.5f, turn(0)}};
    clip->addCurve(std::move(padlock));
    return single("Open", std::move(clip));
  }();
  return controller;
}

engine::AnimatorControllerPtr MenuAnimations::highlight() {
  static const engine::AnimatorControllerPtr controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Glow", 1.6f, engine::WrapMode::Loop);
    engine::PartCurve ring;
    ring.part = "Ring";
    // The first and the last key are equal, so the loop restarts without a jump.
    ring.scale = {
        {0.0f, engine::vec3(1.0f)}, {0.8f, engine::vec3(1.18f)}, {1.6f, engine::vec3(1.0f)}};
    clip->addCurve(std::move(ring));
    return single("Glow", std::move(clip));
  }();
  return controller;
}

}  // namespace game
