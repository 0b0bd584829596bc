#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actioncam/action_bullet.h"
#include "actioncam/action_camera.h"
#include "actioncam/action_preset.h"
#include "actioncam/hit_receiver.h"
#include "core/engine.h"
#include "core/statics.h"
#include "physics/box_collider.h"
#include "physics/physics_world.h"

namespace engine::testing {

// A preset that writes down every hook the bullet calls, then runs the base hook.
class RecordingPreset final : public ActionPreset {
  ENGINE_COMPONENT(RecordingPreset)

  void Shoot(GameObject& bullet) override {
    events.push_back("Shoot");
    shotObjects.push_back(&bullet);
  }
  void FirstDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point) override {
    events.push_back("FirstDetected " + receiver.gameObject()->name());
    ActionPreset::FirstDetected(bullet, receiver, point);
  }
  void TargetDetected(ActionBullet& bullet, HitReceiver& receiver, vec3 point) override {
    events.push_back("TargetDetected " + receiver.gameObject()->name());
    ActionPreset::TargetDetected(bullet, receiver, point);
  }
  void TargetHited(ActionBullet& bullet, HitReceiver& receiver, vec3 point) override {
    events.push_back("TargetHited " + receiver.gameObject()->name());
    hitPoints.push_back(point);
    ActionPreset::TargetHited(bullet, receiver, point);
  }
  void OnBulletDestroy(ActionBullet& bullet) override {
    events.push_back("OnBulletDestroy");
    ActionPreset::OnBulletDestroy(bullet);
  }
  void followEnded() override { events.push_back("followEnded"); }

  std::vector<std::string> events;
  std::vector<GameObject*> shotObjects;
  std::vector<vec3> hitPoints;
};

// A receiver that writes down its hits before the base hit mark.
class RecordingReceiver final : public HitReceiver {
  ENGINE_COMPONENT(RecordingReceiver)

  void OnHit(const RaycastHit& hit, ActionBullet& bullet) override {
    hitPoints.push_back(hit.point);
    bullets.push_back(&bullet);
    HitReceiver::OnHit(hit, bullet);
  }

  std::vector<vec3> hitPoints;
  std::vector<ActionBullet*> bullets;
};

// Writes down the named messages its object receives.
class MessageProbe final : public Component {
  ENGINE_COMPONENT(MessageProbe)

  std::vector<std::string> names;
  std::vector<MessageArg> args;

 protected:
  void onMessage(std::string_view name, const MessageArg& arg) override {
    names.emplace_back(name);
    args.push_back(arg);
  }
};

// An engine stepping one 0.02 s fixed step per 0.02 s frame, with a bullet template on the
// ray-ignored layer and helpers that put targets along the +z axis.
class ActionCamTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  ActionCamTest() : engine(std::make_unique<FixedClock>(kStep)) {
    StaticReset::resetAll();
    engine.time().fixedDeltaTime = kStep;
    PhysicsWorld::of(engine);
    bulletTemplate = engine.createObject("bullet");
    bulletTemplate->setActive(false);
    bulletTemplate->setLayer(kIgnoreRaysLayer);
    auto* behaviour = bulletTemplate->addComponent<ActionBullet>();
    behaviour->setEnabled(false);
    bulletTemplate->addComponent<MessageProbe>();
  }
  ~ActionCamTest() override { StaticReset::resetAll(); }

  // A scene action camera whose preset is an initialized recording preset.
  RecordingPreset* sceneDirector() {
    camera = engine.createObject("action camera")->addComponent<ActionCamera>();
    auto* preset = engine.createObject("preset")->addComponent<RecordingPreset>();
    preset->initialize();
    return preset;
  }
  // A 2 m box at (0, 0, z), a child of a root object "animal" that probes messages.
  BoxCollider* plate(const std::string& name, float z, bool receiver = true,
                     const std::string& tag = "Untagged") {
    GameObject* root = engine.createObject(name + " root");
    root->addComponent<MessageProbe>();
    GameObject* zone = engine.createObject(name, root->transform());
    zone->transform()->setPosition(vec3(0.0f, 0.0f, z));
    zone->setLayer(10);
    zone->setTag(tag);
    if (receiver) zone->addComponent<RecordingReceiver>();
    auto* box = zone->addComponent<BoxCollider>();
    box->setSize(vec3(2.0f));
    return box;
  }
  // A copy of the template at the origin looking along +z (or `forward`), not yet flying.
  ActionBullet* makeBullet(vec3 forward = vec3(0, 0, 1), vec3 at = vec3(0.0f)) {
    GameObject* copy = engine.instantiate(*bulletTemplate, at, lookRotation(forward));
    return copy->getComponent<ActionBullet>();
  }
  ActionBullet* fire(vec3 forward = vec3(0, 0, 1), vec3 at = vec3(0.0f)) {
    ActionBullet* bullet = makeBullet(forward, at);
    bullet->setEnabled(true);
    return bullet;
  }
  // Runs frames until `seconds` of real time have passed.
  void runFor(double seconds) { engine.runFrames(int(seconds / kStep + 0.5)); }

  Engine engine;
  GameObject* bulletTemplate = nullptr;
  ActionCamera* camera = nullptr;
};

}  // namespace engine::testing
