/*
 * Checks how an action camera follows a shot, from its opening to the followEnded event. An
 * initialized preset passes the bullet's detections and hits on to the camera, and the first
 * record, or an explicit followShot, opens the shot. It closes with followEnded one second after a
 * hit or a stop, or at a cap of twelve seconds, and silently if the bullet vanishes first. These
 * limits and runFor count real time while bullets move in scaled time, so the tests slow the time
 * scale to pull the two apart.
 */
#include <gmock/gmock.h>

#include "actioncam_fixture.h"
#include "core/time.h"

namespace engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

TEST_F(ActionCamTest, InitializeFindsTheCameraAndBecomesThePresetOfNewBullets) {
  camera = engine.createObject("action camera")->addComponent<ActionCamera>();
  auto* preset = engine.createObject("preset")->addComponent<RecordingPreset>();
  EXPECT_FALSE(preset->initialized());
  // Initializing links both ways: the preset finds the camera, and the camera takes the preset,
  // which is how a bullet made later comes to have it.
  preset->initialize();
  EXPECT_TRUE(preset->initialized());
  EXPECT_EQ(preset->camera(), camera);
  EXPECT_EQ(camera->preset.get(), preset);
  EXPECT_EQ(makeBullet()->preset(), preset);
}

TEST_F(ActionCamTest, InitializeWithoutCameraRecordsNothing) {
  auto* preset = engine.createObject("preset")->addComponent<RecordingPreset>();
  preset->initialize();
  EXPECT_EQ(preset->camera(), nullptr);
  ActionBullet* bullet = makeBullet();
  // With no camera in the scene the bullet cannot pick up this preset by itself, so it is set by
  // hand. The strike must still reach the preset when there is nothing to record on.
  bullet->setPreset(preset);
  plate("deer", 50.0f);
  bullet->setEnabled(true);
  runFor(0.2);
  EXPECT_THAT(preset->events, Contains("TargetHited deer"));
}

TEST_F(ActionCamTest, UninitializedPresetDoesNotRecord) {
  camera = engine.createObject("action camera")->addComponent<ActionCamera>();
  auto* preset = engine.createObject("preset")->addComponent<RecordingPreset>();
  // Setting the link by hand lets the bullet find the preset, but without initialize its events
  // are heard and nothing is passed on to the camera.
  camera->preset = preset;
  plate("deer", 50.0f);
  fire();
  runFor(0.2);
  EXPECT_THAT(preset->events, Contains("TargetHited deer"));
  EXPECT_EQ(camera->detections(), 0);
  EXPECT_EQ(camera->hits(), 0);
  EXPECT_FALSE(camera->following());
}

TEST_F(ActionCamTest, RecordsDetectionsAndHitsOfTheShot) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 50.0f);
  ActionBullet* bullet = fire();
  EXPECT_TRUE(camera->following());
  EXPECT_EQ(camera->bullet(), bullet);
  runFor(0.2);
  // One at launch, one in flight.
  EXPECT_EQ(camera->detections(), 2);
  EXPECT_EQ(camera->hits(), 1);
  EXPECT_NEAR(camera->lastHitPoint().z, 49.0f, 1e-3f);
  EXPECT_NEAR(camera->lastDetectedPoint().z, 49.0f, 1e-3f);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
}

// The linger and the cap count real time, whatever the time scale.
TEST_F(ActionCamTest, FollowEndsOneRealSecondAfterAHitAtAnyTimeScale) {
  for (float scale : {1.0f, 0.1f, 0.02f}) {
    SCOPED_TRACE(scale);
    StaticReset::resetAll();
    RecordingPreset* preset = sceneDirector();
    BoxCollider* deer = plate("deer", 4.5f);
    Time::setTimeScale(scale);
    ActionBullet* bullet = makeBullet();
    // The slow bullet keeps the strike out of the launch itself, so that it is recorded as a hit
    // during flight.
    bullet->muzzleVelocity = 30.0f;
    bullet->setEnabled(true);
    Ref<GameObject> flying = bullet->gameObject();
    // 3 m to the near face at 30 m/s: the strike comes 0.1 s of scaled time later.
    for (int frame = 0; frame < 1000 && camera->hits() == 0; ++frame) engine.runFrame();
    ASSERT_EQ(camera->hits(), 1);
    runFor(0.9);
    EXPECT_THAT(preset->events, Not(Contains("followEnded")));
    runFor(0.2);
    EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "followEnded"), 1);
    EXPECT_FALSE(camera->following());
    // Further time must not send followEnded again, since the shot is already closed.
    runFor(2.0);
    EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "followEnded"), 1);
    // The time scale is static state that outlives these objects, so it is put back before the
    // scene is cleared.
    Time::setTimeScale(1.0f);
    engine.destroy(deer->gameObject()->transform()->root()->gameObject());
    if (flying) engine.destroy(flying.get());
    engine.destroy(preset->gameObject());
    engine.destroy(camera->gameObject());
    engine.runFrame();
  }
}

TEST_F(ActionCamTest, FollowEndsOneRealSecondAfterABulletStopsOnScenery) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 100.0f);
  ActionBullet* bullet = fire();
  EXPECT_TRUE(camera->following());
  // The rock is placed after launch, so the launch look-ahead sees only the deer, and that record
  // opens the shot. The bullet stops at z = 19 after about 0.06 s; the checks at 1.0 s and 1.3 s
  // thus fall about 0.94 s and 1.24 s after the stop, either side of the one-second linger.
  plate("rock", 20.0f, false, "scene");
  runFor(0.2);
  ASSERT_TRUE(bullet->stopped());
  EXPECT_THAT(preset->events, Contains("OnBulletDestroy"));
  runFor(0.8);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
  runFor(0.3);
  EXPECT_THAT(preset->events, Contains("followEnded"));
}

TEST_F(ActionCamTest, NoFollowedShotOutlastsTwelveRealSeconds) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 1000.0f);
  // At this scale twelve real seconds are 0.12 s of flight, about 36 units, so the bullet is
  // nowhere near the deer when the cap ends the shot.
  Time::setTimeScale(0.01f);
  ActionBullet* bullet = fire();
  bullet->lifeTime = 100.0;
  ASSERT_TRUE(camera->following());
  runFor(11.9);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
  runFor(0.2);
  EXPECT_THAT(preset->events, ElementsAre("Shoot", "FirstDetected deer", "followEnded"));
  EXPECT_FALSE(camera->following());

  // A strike of the same bullet afterwards is recorded but does not reopen the shot.
  plate("late", bullet->transform()->position().z + 3.0f);
  for (int frame = 0; frame < 1000 && camera->hits() == 0; ++frame) engine.runFrame();
  ASSERT_EQ(camera->hits(), 1);
  runFor(2.0);
  EXPECT_FALSE(camera->following());
  EXPECT_EQ(std::count(preset->events.begin(), preset->events.end(), "followEnded"), 1);
}

TEST_F(ActionCamTest, TheCapOfAFollowedShotCountsFromItsFiringNotItsFirstRecord) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 1000.0f);
  Time::setTimeScale(0.01f);
  ActionBullet* bullet = makeBullet(vec3(0, 0, 1), vec3(0.0f));
  bullet->lifeTime = 100.0;
  // Following starts while the bullet is still disabled, which separates the firing time from the
  // first record.
  camera->followShot(*bullet);
  EXPECT_TRUE(camera->following()) << "the shot is open before anything is recorded";
  runFor(5.0);
  bullet->setEnabled(true);  // its launch look-ahead records the deer only now
  // This makes 11.9 s since followShot but only 6.9 s since the first record. A cap counted from
  // the record would not end the shot until 17 s, so the end at 12.1 s shows which start is used.
  runFor(6.9);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
  runFor(0.2);
  EXPECT_THAT(preset->events, ElementsAre("Shoot", "FirstDetected deer", "followEnded"));
  EXPECT_FALSE(camera->following());
  // The camera also remembers that this particular bullet's shot has ended, beyond no longer
  // following.
  EXPECT_TRUE(camera->shotOver(*bullet));
}

TEST_F(ActionCamTest, AFollowedShotNothingRecordsStillEndsAtTheCap) {
  RecordingPreset* preset = sceneDirector();
  Time::setTimeScale(0.01f);
  ActionBullet* bullet = fire(vec3(0, 1, 0));
  bullet->lifeTime = 100.0;
  // The bullet flies straight up past nothing, so no record will open the shot, and this explicit
  // call has to start the cap's clock.
  camera->followShot(*bullet);
  runFor(11.9);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
  runFor(0.2);
  EXPECT_THAT(preset->events, Contains("followEnded"));
}

// A bullet that reaches the end of its life without striking closes the shot, but the preset must
// not hear followEnded.
TEST_F(ActionCamTest, BulletGoneWithoutAStrikeClosesTheShotQuietly) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 1000.0f);
  Time::setTimeScale(0.5f);
  fire();
  ASSERT_TRUE(camera->following());
  // 3 s of scaled time at 0.5 is 6 s of real time.
  runFor(6.1);
  EXPECT_FALSE(camera->following());
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
}

TEST_F(ActionCamTest, ANewBulletStartsANewShot) {
  RecordingPreset* preset = sceneDirector();
  plate("deer", 1000.0f);
  ActionBullet* first = fire();
  runFor(0.5);
  // The first bullet is only about 150 units along and still followed. The second one's launch
  // look-ahead records the deer, and that record moves the camera over to the new shot.
  ActionBullet* second = fire(vec3(0, 0, 1), vec3(0.0f, 0.0f, 0.5f));
  EXPECT_EQ(camera->bullet(), second);
  EXPECT_NE(first, second);
  // The cap counts from the second bullet's first record.
  runFor(11.7);
  EXPECT_THAT(preset->events, Not(Contains("followEnded")));
}

}  // namespace
}  // namespace engine::testing
