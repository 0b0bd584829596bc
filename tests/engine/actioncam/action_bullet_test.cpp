/*
 * Flies bullets at plates in a small scene and checks what each bullet tells its preset, the
 * receiver it strikes, the message probes and the destroy listeners. A copy takes its preset when
 * it is made, launches when it is enabled, and then moves as runFor advances frames. For a
 * straight shot that strikes a receiver in flight the preset hears Shoot, FirstDetected,
 * TargetDetected, TargetHited and OnBulletDestroy, in that order. The scene's preset must
 * therefore exist before the bullet is made, and plates must stand before launch to be seen by the
 * launch look-ahead.
 */
#include <gmock/gmock.h>

#include "actioncam_fixture.h"
#include "core/time.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(ActionCamTest, DisabledCopyTakesThePresetAndWaits) {
  RecordingPreset* preset = sceneDirector();
  ActionBullet* bullet = makeBullet();
  EXPECT_EQ(bullet->preset(), preset);
  EXPECT_THAT(preset->events, ElementsAre("Shoot"));
  EXPECT_THAT(preset->shotObjects, ElementsAre(bullet->gameObject()));
  // Time passes but the bullet stays at the origin, because only enabling it starts the flight;
  // Shoot was already reported when the copy was made.
  runFor(0.5);
  EXPECT_FALSE(bullet->launched());
  EXPECT_EQ(bullet->transform()->position(), vec3(0.0f));
}

TEST_F(ActionCamTest, CopyWithoutActionCameraKeepsTheTemplatePreset) {
  auto* own = engine.createObject("own preset")->addComponent<RecordingPreset>();
  bulletTemplate->getComponent<ActionBullet>()->setPreset(own);
  EXPECT_EQ(makeBullet()->preset(), own);
  EXPECT_THAT(own->events, ElementsAre("Shoot"));
  RecordingPreset* scene = sceneDirector();
  // Once the scene has an action camera with a preset, that preset takes precedence over the one
  // set on the template.
  EXPECT_EQ(makeBullet()->preset(), scene);
}

TEST_F(ActionCamTest, CopyWithoutActionCameraHasNoPreset) {
  ActionBullet* bullet = fire();
  EXPECT_EQ(bullet->preset(), nullptr);
  // A bullet without a preset must still launch, so its calls to the preset have to be optional.
  runFor(0.1);
  EXPECT_TRUE(bullet->launched());
}

TEST_F(ActionCamTest, FliesAtMuzzleVelocityFromWhereItWasEnabled) {
  ActionBullet* bullet = makeBullet(vec3(1, 0, 0), vec3(5, 1, 0));
  // The move from y = 1 to y = 2 happens between making and enabling the copy, which shows that
  // the shot origin is taken at enabling. At 300 units per second for 0.2 s, x then goes from 5 to
  // 65.
  bullet->transform()->setPosition(vec3(5, 2, 0));
  bullet->setEnabled(true);
  EXPECT_EQ(bullet->shotOrigin(), vec3(5, 2, 0));
  runFor(0.2);
  EXPECT_NEAR(bullet->transform()->position().x, 5.0f + 300.0f * 0.2f, 1e-3f);
  EXPECT_NEAR(bullet->transform()->position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::length(bullet->velocity()), 300.0f, 1e-3f);
}

TEST_F(ActionCamTest, GravityBendsThePathAndTurnsTheBulletWithIt) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 100.0f);
  ActionBullet* bullet = makeBullet();
  bullet->useGravity = true;
  bullet->setEnabled(true);
  runFor(0.2);
  EXPECT_LT(bullet->velocity().y, 0.0f);
  EXPECT_LT(bullet->transform()->position().y, 0.0f);
  const vec3 heading = glm::normalize(bullet->velocity());
  // Both vectors have unit length, so a dot product of 1 means that the bullet points exactly
  // where it is going.
  EXPECT_NEAR(glm::dot(bullet->transform()->forward(), heading), 1.0f, 1e-4f);
  // A falling bullet does not look along its whole path at launch.
  EXPECT_THAT(preset->events, ::testing::Not(::testing::Contains("FirstDetected deer")));
}

TEST_F(ActionCamTest, RemovesItselfAfterItsLifeTimeAndTellsTheListeners) {
  std::vector<ActionBullet*> ended;
  ActionBullet::addDestroyListener([&](ActionBullet& gone) { ended.push_back(&gone); });
  // The Ref turns false once the object is destroyed, so it can be tested after the bullet is
  // gone, when a raw pointer could not be.
  Ref<GameObject> bullet = fire()->gameObject();
  runFor(2.9);
  EXPECT_TRUE(bullet);
  EXPECT_TRUE(ended.empty());
  runFor(0.2);
  EXPECT_FALSE(bullet);
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(ActionCamTest, RemovedListenerIsNotCalled) {
  int calls = 0;
  const int handle = ActionBullet::addDestroyListener([&](ActionBullet&) { ++calls; });
  ActionBullet::removeDestroyListener(handle);
  fire();
  runFor(3.2);
  EXPECT_EQ(calls, 0);
}

TEST_F(ActionCamTest, UnfiredCopyStillTellsTheListenersWhenDestroyed) {
  int calls = 0;
  ActionBullet::addDestroyListener([&](ActionBullet&) { ++calls; });
  ActionBullet* bullet = makeBullet();
  engine.destroy(bullet->gameObject());
  engine.runFrame();
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionCamTest, LaunchLooksAlongThePathWithinTheDetectorLength) {
  struct Case {
    float distance;
    bool detected;
  };
  // The plate's near face lies 1 unit before the given distance, so these cases put it at 1499,
  // 1998 and 2499. The launch look-ahead must reach the second and miss the third.
  for (const Case& c : {Case{1500.0f, true}, Case{1999.0f, true}, Case{2500.0f, false}}) {
    SCOPED_TRACE(c.distance);
    RecordingPreset* preset = sceneDirector();
    BoxCollider* target = plate("deer", c.distance);
    fire();
    // The size is tested first so that events[1] is read only when it exists.
    EXPECT_EQ(preset->events.size() == 2 && preset->events[1] == "FirstDetected deer", c.detected);
    // The next case builds its own plate, preset and camera, so this set must be gone first or the
    // new bullet could meet the old one.
    engine.destroy(target->gameObject()->transform()->root()->gameObject());
    engine.destroy(preset->gameObject());
    engine.destroy(camera->gameObject());
    engine.runFrame();
  }
}

TEST_F(ActionCamTest, LaunchReportsEveryReceiverOnThePathNearestFirst) {
  RecordingPreset* preset = sceneDirector();
  // The far plate is made first, so the expected order can only come from distance. The tree has
  // no receiver: it is not reported, and it does not hide the plate behind it.
  plate("far", 300.0f);
  plate("near", 100.0f);
  plate("tree", 200.0f, false);
  fire();
  EXPECT_THAT(preset->events, ElementsAre("Shoot", "FirstDetected near", "FirstDetected far"));
}

TEST_F(ActionCamTest, StrikeCallsThePresetTheReceiverAndSendsBothMessages) {
  RecordingPreset* preset = sceneDirector();
  BoxCollider* deer = plate("deer", 50.0f);
  ActionBullet* bullet = fire();
  // In 0.2 s the bullet could cover 60 units, enough to reach the near face at z = 49, where it
  // must stop.
  runFor(0.2);

  EXPECT_THAT(preset->events, ElementsAre("Shoot", "FirstDetected deer", "TargetDetected deer",
                                          "TargetHited deer", "OnBulletDestroy"));
  ASSERT_EQ(preset->hitPoints.size(), 1u);
  EXPECT_NEAR(preset->hitPoints[0].z, 49.0f, 1e-3f);
  auto* receiver = deer->gameObject()->getComponent<RecordingReceiver>();
  ASSERT_EQ(receiver->bullets.size(), 1u);
  EXPECT_EQ(receiver->bullets[0], bullet);
  EXPECT_NEAR(bullet->transform()->position().z, 49.0f, 1e-3f);

  auto* root =
      deer->gameObject()->transform()->parent()->gameObject()->getComponent<MessageProbe>();
  // ApplyDamage reaches the parent of the struck collider with the bullet's damage as its
  // argument, while DoHit goes to the bullet's own object.
  ASSERT_THAT(root->names, ElementsAre("ApplyDamage"));
  EXPECT_EQ(std::get<float>(root->args[0]), 10.0f);
  EXPECT_THAT(bullet->getComponent<MessageProbe>()->names, ElementsAre("DoHit"));
}

TEST_F(ActionCamTest, StrikeWithoutReceiverStillSendsTheMessages) {
  RecordingPreset* preset = sceneDirector();
  BoxCollider* rock = plate("rock", 20.0f, false);
  ActionBullet* bullet = fire();
  // Damage is set after launch but before the strike, and the message must carry the new value, so
  // it is read when the bullet hits.
  bullet->damage = 25.0f;
  runFor(0.2);
  auto* root =
      rock->gameObject()->transform()->parent()->gameObject()->getComponent<MessageProbe>();
  ASSERT_THAT(root->names, ElementsAre("ApplyDamage"));
  EXPECT_EQ(std::get<float>(root->args[0]), 25.0f);
  EXPECT_THAT(bullet->getComponent<MessageProbe>()->names, ElementsAre("DoHit"));
  EXPECT_THAT(preset->events, ElementsAre("Shoot", "OnBulletDestroy"));
}

TEST_F(ActionCamTest, FliesThroughThePlayerRig) {
  sceneDirector();
  BoxCollider* rig = plate("rig", 10.0f, true, "Player");
  BoxCollider* deer = plate("deer", 40.0f);
  fire();
  runFor(0.2);
  EXPECT_TRUE(rig->gameObject()->getComponent<RecordingReceiver>()->bullets.empty());
  EXPECT_EQ(deer->gameObject()->getComponent<RecordingReceiver>()->bullets.size(), 1u);
}

// The plate is so close that the strike happens inside fire, before any frame runs. The receiver
// is told and the bullet stops, but the preset hears neither a detection nor TargetHited.
TEST_F(ActionCamTest, StrikeAtLaunchIsNotAnnouncedAsAHit) {
  RecordingPreset* preset = sceneDirector();
  BoxCollider* deer = plate("deer", 4.0f);
  ActionBullet* bullet = fire();
  EXPECT_EQ(deer->gameObject()->getComponent<RecordingReceiver>()->bullets.size(), 1u);
  EXPECT_TRUE(bullet->stopped());
  EXPECT_THAT(preset->events, ElementsAre("Shoot", "OnBulletDestroy"));
}

TEST_F(ActionCamTest, StopRulesAfterAStrike) {
  struct Case {
    const char* name;
    bool destroyOnHit;
    int maxHits;
    const char* firstTag;
    int hits;
  };
  // Each row changes one thing against "passes through", so each of the three stop rules is shown
  // to work alone: destroyOnHit, the tag "scene" on the struck object, and reaching maxHits.
  const Case cases[] = {
      {"destroy on hit", true, 10, "Untagged", 1},
      {"passes through", false, 10, "Untagged", 2},
      {"scene stops it", false, 10, "scene", 1},
      {"max hits reached", false, 1, "Untagged", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaticReset::resetAll();
    RecordingPreset* preset = sceneDirector();
    BoxCollider* first = plate("first", 20.0f, true, c.firstTag);
    BoxCollider* second = plate("second", 40.0f);
    ActionBullet* bullet = makeBullet();
    bullet->destroyOnHit = c.destroyOnHit;
    bullet->maxHits = c.maxHits;
    bullet->setEnabled(true);
    Ref<GameObject> flying = bullet->gameObject();
    // At 300 units per second this covers 90 units, past both plates, so a bullet that is not
    // stopped has struck twice.
    runFor(0.3);
    EXPECT_EQ(bullet->hitCount(), c.hits);
    const bool stoppedAtFirst = c.hits == 1;
    EXPECT_EQ(bullet->stopped(), stoppedAtFirst);
    EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "OnBulletDestroy"),
              stoppedAtFirst ? 1 : 0);
    if (stoppedAtFirst) {
      // The strike at z = 19 comes about 0.06 s after launch. The 2.9 s reached next is thus about
      // 2.84 s of rest, and 3.1 s is about 3.04 s, one on each side of the 3 s limit.
      EXPECT_NEAR(bullet->transform()->position().z, 19.0f, 1e-3f);
      // It rests at the hit point for 3 s of scaled time, then goes.
      runFor(2.6);
      EXPECT_TRUE(flying);
      runFor(0.2);
      EXPECT_FALSE(flying);
    }
    for (BoxCollider* box : {first, second}) {
      engine.destroy(box->gameObject()->transform()->root()->gameObject());
    }
    // A bullet that passed through both plates is still flying here, while a stopped one has
    // already removed itself.
    if (flying) engine.destroy(flying.get());
    engine.destroy(preset->gameObject());
    engine.destroy(camera->gameObject());
    engine.runFrame();
  }
}

TEST_F(ActionCamTest, RunningLookAheadReportsTheFirstReceiverOnce) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 100.0f);
  ActionBullet* bullet = makeBullet();
  bullet->destroyOnHit = false;
  bullet->setEnabled(true);
  // The bullet is at about z = 90 after 0.3 s, short of the near face at 99, so the report comes
  // from looking ahead over several frames and must not repeat.
  runFor(0.3);
  EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "TargetDetected deer"), 1);
}

// The tree stands in front of the deer and stops the bullet. Unlike the look-ahead at launch,
// which reports receivers behind such a plate, the one in flight must not announce the deer.
TEST_F(ActionCamTest, RunningLookAheadIgnoresWhatIsNotAReceiver) {
  RecordingPreset* preset = sceneDirector();
  plate("tree", 60.0f, false);
  plate("deer", 80.0f);
  fire();
  runFor(0.3);
  EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "TargetDetected deer"), 0);
}

}  // namespace
}  // namespace engine::testing
