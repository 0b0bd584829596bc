#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actioncam/action_bullet.h"
#include "actioncam/hit_receiver.h"
#include "audio/audio_source.h"
#include "audio/clip_synth.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "physics/box_collider.h"
#include "physics/sphere_collider.h"
#include "rifle/ZoneHitReceiver.h"
#include "scenes/GameSystems.h"
#include "state/Layers.h"
#include "wildlife/DamageManager.h"

namespace game::testing {

// An engine with the game's modules, one 0.02 s fixed step per 0.02 s frame at time scale 1,
// a bare in-level interface and helpers that build animals along the +z axis.
//
// Hand-built on purpose: these tests put a zone box at an exact distance on an empty range
// and read the metre of the strike, the watcher's cast lengths and the one-per-shot gates.
// The real level's ground, trees and roaming animals would stand in the path at distances
// the test cannot know. The play scene's own shot, fired through the on-screen controls, is
// played by tests/app/play_shot_test and scenes/play_scene_callout_test.
class ShotTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  ShotTest() : engine(std::make_unique<engine::FixedClock>(kStep)) {
    engine::StaticReset::resetAll();
    GameSystems::install(engine);
    engine.time().fixedDeltaTime = kStep;
  }
  ~ShotTest() override { engine::StaticReset::resetAll(); }

  // The interface, after its first frame, with the time scale back at 1.
  GamePlay_GUI_Handler& interface() {
    if (!interface_) {
      interface_ = engine.createObject("interface")->addComponent<GamePlay_GUI_Handler>();
      engine.runFrame();
      engine::Time::setTimeScale(1.0f);
    }
    return *interface_;
  }
  // An animal root at (0, 0, z) with a damage record of `hp` (or none).
  engine::GameObject* animal(float z, bool withRecord = true, int hp = 100) {
    engine::GameObject* root = engine.createObject("animal");
    root->transform()->setPosition(engine::vec3(0.0f, 0.0f, z));
    if (withRecord) root->addComponent<DamageManager>()->hp = hp;
    return root;
  }
  // A zone collider tagged `zone` under `parent`, a box of `size` at local `offset`, with the
  // zone's receiver (none for tags without one) and one hit sound.
  engine::GameObject* zone(engine::GameObject* parent, const std::string& tag,
                           engine::vec3 offset = engine::vec3(0.0f), float size = 2.0f) {
    engine::GameObject* object = engine.createObject(tag, parent->transform());
    object->transform()->setLocalPosition(offset);
    object->setLayer(10);
    object->setTag(tag);
    object->addComponent<engine::BoxCollider>()->setSize(engine::vec3(size));
    if (auto* receiver = ZoneHitReceiver::addTo(*object, tag)) receiver->Sounds = {sound};
    return object;
  }
  // A scenery collider tagged "scene" at (0, 0, z).
  engine::GameObject* tree(float z) {
    engine::GameObject* object = engine.createObject("tree");
    object->transform()->setPosition(engine::vec3(0.0f, 0.0f, z));
    object->setLayer(9);
    object->setTag("scene");
    object->addComponent<engine::BoxCollider>()->setSize(engine::vec3(2.0f));
    return object;
  }
  // A bullet copy at `at` looking along +z, flying at once unless `fly` is false.
  engine::ActionBullet* bullet(engine::vec3 at = engine::vec3(0.0f), bool fly = true) {
    if (!bulletTemplate) {
      engine::GameObject* made = engine.createObject("bullet");
      made->setActive(false);
      made->setLayer(Layers::kIgnoreRays);
      made->addComponent<engine::ActionBullet>()->setEnabled(false);
      bulletTemplate = made;
    }
    engine::GameObject* copy = engine.instantiate(*bulletTemplate, at, engine::quat(1, 0, 0, 0));
    auto* flying = copy->getComponent<engine::ActionBullet>();
    if (fly) flying->setEnabled(true);
    return flying;
  }
  // The temporary sound objects playing right now.
  std::size_t soundsPlaying() const {
    return engine.findObjectsOfType<engine::AudioSource>().size();
  }
  // Runs frames until `seconds` of real time have passed.
  void runFor(double seconds) { engine.runFrames(int(seconds / kStep + 0.5)); }

  engine::Engine engine;
  engine::Ref<GamePlay_GUI_Handler> interface_;
  engine::Ref<engine::GameObject> bulletTemplate;
  engine::AudioClipPtr sound = engine::makeSine("hit", 0.1, 440.0f);
};

}  // namespace game::testing
