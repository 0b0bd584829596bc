/*
 * Shoots bullets at a box that carries a recording receiver and checks what a hit leaves in the
 * scene: a fading mark, a particle copy, or no new object at all. The effect tests set the
 * receiver's fields first, run 0.02 s frames until the bullet has arrived, then find the copies by
 * their "(Clone)" names. The audio tests skip the bullet and call AddAudio directly.
 */
#include <gmock/gmock.h>

#include "actioncam_fixture.h"
#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "audio/clip_synth.h"

namespace engine::testing {
namespace {

// Objects named `name` that are alive.
int countNamed(const Engine& engine, const std::string& name) {
  int found = 0;
  for (GameObject* object : engine.objects()) found += object->name() == name;
  return found;
}

TEST_F(ActionCamTest, RootObjectIsTheRootUnlessSet) {
  BoxCollider* zone = plate("head", 10.0f);
  GameObject* other = engine.createObject("other");
  // plate already put one receiver on this object, so this is a second; the lookup below returns
  // the first, whose RootObject was left unset.
  auto* preset = zone->gameObject()->addComponent<RecordingReceiver>();
  preset->RootObject = other;
  engine.runFrame();
  auto* own = zone->gameObject()->getComponent<RecordingReceiver>();
  EXPECT_EQ(own->RootObject.get(), zone->gameObject()->transform()->root()->gameObject());
  EXPECT_EQ(preset->RootObject.get(), other);
}

TEST_F(ActionCamTest, HitMarkFacesTheFlightTiltedDownAndFades) {
  BoxCollider* zone = plate("head", 30.0f);
  auto* receiver = zone->gameObject()->getComponent<RecordingReceiver>();
  GameObject* mark = engine.createObject("mark");
  mark->setActive(false);
  receiver->DecayFX = mark;
  receiver->DecayDuration = 2.0f;
  fire();
  runFor(0.2);
  GameObject* copy = engine.find("mark(Clone)");
  ASSERT_NE(copy, nullptr);
  // The plate is a 2 m box centred at z 30, so the face the bullet strikes is at 29.
  EXPECT_NEAR(copy->transform()->position().z, 29.0f, 1e-3f);
  const vec3 facing = glm::normalize(vec3(0.0f, -0.2f, 1.0f));
  EXPECT_NEAR(glm::dot(copy->transform()->forward(), facing), 1.0f, 1e-4f);
  // 1.9 s after the shot the mark is younger than its 2 s. At 2.1 s it must be gone, which needs
  // the bullet to land within the first 0.1 s.
  runFor(1.7);
  EXPECT_EQ(countNamed(engine, "mark(Clone)"), 1);
  runFor(0.2);
  EXPECT_EQ(countNamed(engine, "mark(Clone)"), 0);
}

TEST_F(ActionCamTest, ImpactEffectIsCopiedAtTheHitPointTurnedLikeTheStruckObject) {
  BoxCollider* zone = plate("head", 30.0f);
  zone->transform()->setEulerAngles(vec3(0.0f, 10.0f, 0.0f));
  auto* receiver = zone->gameObject()->getComponent<RecordingReceiver>();
  GameObject* effect = engine.createObject("puff");
  effect->setActive(false);
  receiver->ParticleHit = effect;
  fire();
  runFor(0.2);
  GameObject* copy = engine.find("puff(Clone)");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(receiver->hitPoints.size(), 1u);
  EXPECT_NEAR(glm::length(copy->transform()->position() - receiver->hitPoints[0]), 0.0f, 1e-3f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(copy->transform()->rotation(), zone->transform()->rotation())),
              1.0f, 1e-5f);
}

TEST_F(ActionCamTest, NoMarkOrEffectWhenTheReceiverHasNone) {
  plate("head", 30.0f);
  fire();
  // Counted after firing, so the bullet is already in the total.
  const std::size_t before = engine.objects().size();
  runFor(0.2);
  EXPECT_EQ(engine.objects().size(), before);
}

TEST_F(ActionCamTest, AddAudioPlaysOneOfTheSoundsAtThePointForThreeSeconds) {
  AudioSystem::of(engine);
  BoxCollider* zone = plate("head", 30.0f);
  auto* receiver = zone->gameObject()->getComponent<RecordingReceiver>();
  receiver->Sounds = {makeSine("thud", 0.2, 200.0f), makeSine("crack", 0.2, 900.0f)};
  receiver->AddAudio(vec3(1, 2, 3));
  auto sources = engine.findObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->transform()->position(), vec3(1, 2, 3));
  // Which sound gets picked is left open, so either clip passes.
  EXPECT_TRUE(sources[0]->clip() == receiver->Sounds[0] ||
              sources[0]->clip() == receiver->Sounds[1]);
  runFor(3.1);
  EXPECT_TRUE(engine.findObjectsOfType<AudioSource>().empty());
}

TEST_F(ActionCamTest, AddAudioWithoutSoundsPlaysNothing) {
  AudioSystem::of(engine);
  BoxCollider* zone = plate("head", 30.0f);
  zone->gameObject()->getComponent<RecordingReceiver>()->AddAudio(vec3(0.0f));
  EXPECT_TRUE(engine.findObjectsOfType<AudioSource>().empty());
}

}  // namespace
}  // namespace engine::testing
