/*
 * Moves a path watcher by hand and checks what it decides at each distance from a target. With a
 * clear path to an animal it first marks the detection, and closer in it slows time and reports
 * the zone. Scenery in the way ends the follow instead. Its progress is kept partly in its own
 * flags and partly in statics shared with the gun, the follow and the zone gates, so tests that
 * run several cases have to put both back. Zone boxes are 2 units deep, so the near face lies 1
 * unit before the position given.
 */
#include <gmock/gmock.h>

#include "level/AttemptRecord.h"
#include "rifle/Gun.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/bulletRayHit.h"
#include "rifle/follow.h"
#include "shot_fixture.h"
#include "state/Layers.h"

namespace game::testing {
namespace {

// The path watcher on its own object, moved by hand along +z, with the scene's slow-motion
// clock and a followed shot.
class WatcherTest : public ShotTest {
 protected:
  WatcherTest() {
    engine::GameObject* holder = engine.createObject("bullet detector");
    clock = holder->addComponent<TimeManager>();
    holder->addComponent<bulletDetector>()->time = clock;
    engine::GameObject* object = engine.createObject("watcher");
    object->setLayer(Layers::kIgnoreRays);
    watcher = object->addComponent<bulletRayHit>();
    // The watcher has its first frame before the follow is switched on, so each test begins with a
    // started watcher that has detected nothing.
    engine.runFrame();
    follow::followChk = true;
  }

  void placeAt(float z) { watcher->transform()->setPosition(engine::vec3(0.0f, 0.0f, z)); }
  // One frame, which at the test clock runs one fixed step.
  void step() { engine.runFrame(); }
  // Every callout gate of the interface still open.
  bool noCallout() {
    return AttemptRecord::zoneOpen(Zone::Head) && AttemptRecord::zoneOpen(Zone::Brain) &&
           AttemptRecord::zoneOpen(Zone::Heart) && AttemptRecord::zoneOpen(Zone::Lungs) &&
           AttemptRecord::zoneOpen(Zone::Body);
  }

  // The engine owns both objects, and these pointers only borrow them. The clock goes when its
  // holder is destroyed, so it must not be read after that.
  TimeManager* clock = nullptr;
  bulletRayHit* watcher = nullptr;
};

TEST_F(WatcherTest, StartClearsTheDetachRequest) {
  // The fixture's watcher has already started, so only the start of the second one can clear this.
  Gun::camDetachChk = true;
  engine.createObject("second watcher")->addComponent<bulletRayHit>();
  engine.runFrame();
  EXPECT_FALSE(Gun::camDetachChk);
}

TEST_F(WatcherTest, DoesNothingWhileTheShotIsNotFollowed) {
  interface();
  zone(animal(1.5f), "Head");
  // The zone's face is 0.5 ahead, near enough for a callout, so only the missing follow keeps the
  // watcher quiet.
  follow::followChk = false;
  step();
  step();
  EXPECT_FALSE(watcher->firstDetecte);
  EXPECT_FALSE(watcher->runningDetect);
  EXPECT_TRUE(noCallout());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WatcherTest, TreeInTheWayDropsTheFollowWithoutCallout) {
  interface();
  // The tree's face is at 49 and the animal's at 99, so the ray meets the tree first.
  tree(50.0f);
  zone(animal(100.0f), "Head");
  step();
  EXPECT_FALSE(follow::followChk);
  EXPECT_FALSE(watcher->firstDetecte);
  EXPECT_FALSE(Gun::camDetachChk);
  // Right in front of the animal now, but the follow is over.
  placeAt(98.5f);
  // The animal's face at 99 is now 0.5 ahead. Nothing switches the follow back on, so even this
  // distance brings no callout.
  step();
  EXPECT_TRUE(noCallout());
  EXPECT_FALSE(bulletRayHit::Bullet_hitted);
}

TEST_F(WatcherTest, AnimalBeyondTheLongRayLeavesItIdleUntilInRange) {
  // The near face is 2099 away and out of reach. Moving to 200 leaves 1899, which the ray covers.
  // Finding nothing does not end the follow, so the later step can still detect.
  zone(animal(2100.0f), "Body");
  step();
  EXPECT_FALSE(watcher->firstDetecte);
  EXPECT_TRUE(follow::followChk);
  placeAt(200.0f);
  step();
  EXPECT_TRUE(watcher->firstDetecte);
  EXPECT_FALSE(watcher->runningDetect);
  EXPECT_TRUE(follow::followChk);
}

TEST_F(WatcherTest, SomethingElseCloseAheadDetachesTheCamera) {
  struct Case {
    float rockAt;
    bool detached;
  };
  // The rock's near face is 19 ahead in the first case and 39 in the second, so the limit for
  // detaching lies between the two.
  for (const Case& c : {Case{20.0f, true}, Case{40.0f, false}}) {
    SCOPED_TRACE(c.rockAt);
    follow::followChk = true;
    Gun::camDetachChk = false;
    // One watcher serves both cases, so its flags are cleared for the second to begin from the
    // first stage.
    watcher->firstDetecte = watcher->runningDetect = false;
    engine::GameObject* deer = animal(100.0f);
    zone(deer, "Body");
    step();
    ASSERT_TRUE(watcher->firstDetecte);
    // Added only after the first detection, because scenery already in the way would have ended
    // the follow at that stage.
    engine::GameObject* rock = tree(c.rockAt);
    step();
    EXPECT_EQ(Gun::camDetachChk, c.detached);
    EXPECT_EQ(follow::followChk, !c.detached);
    EXPECT_FALSE(watcher->runningDetect);
    engine.destroy(deer);
    engine.destroy(rock);
    // The watcher runs in this step too and may change its state, which is why each case resets
    // the flags at its start.
    step();
  }
}

TEST_F(WatcherTest, JustBeforeImpactEachZoneCallsOutOnceAndSlowsTime) {
  struct Case {
    const char* tag;
    Zone callout;
  };
  const Case cases[] = {{"Head", Zone::Head},
                        {"Brain", Zone::Brain},
                        {"Heart", Zone::Heart},
                        {"Lungs", Zone::Lungs},
                        {"Body", Zone::Body}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Has to precede the resets: the first call runs a whole frame, and the watcher with it. Later
    // calls return the same interface at once.
    interface();
    AttemptRecord::reopenZones();
    bulletRayHit::Bullet_hitted = false;
    follow::followChk = true;
    watcher->firstDetecte = watcher->runningDetect = watcher->hitTarget = false;
    // The case before left time slowed, so scale and fixed step go back to normal before the next
    // measurement.
    engine::Time::setTimeScale(1.0f);
    engine::Time::setFixedDeltaTime(0.02f);
    // The near face 0.5 units ahead.
    engine::GameObject* deer = animal(1.5f);
    zone(deer, c.tag);
    step();
    EXPECT_TRUE(watcher->runningDetect);
    EXPECT_TRUE(watcher->hitTarget);
    EXPECT_FALSE(AttemptRecord::zoneOpen(c.callout));
    EXPECT_TRUE(bulletRayHit::Bullet_hitted);
    EXPECT_EQ(clock->slowDownFactor, 0.015f);
    EXPECT_EQ(clock->slowDownLength, 400.0f);
    // The fixed step shrinks with the time scale: 0.015 * 0.02 = 0.0003 s.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.015f * 0.02f);
    AttemptRecord::reopenZones();
    EXPECT_TRUE(noCallout());
    engine.destroy(deer);
    step();
  }
}

TEST_F(WatcherTest, WithinTenUnitsSlowsTimeWithoutCallout) {
  interface();
  // The near face is 5 ahead: inside the range that slows time, but farther than the 0.5 at which
  // the zones call out.
  zone(animal(6.0f), "Heart");
  step();
  EXPECT_TRUE(watcher->hitTarget);
  EXPECT_TRUE(noCallout());
  EXPECT_FALSE(bulletRayHit::Bullet_hitted);
  EXPECT_EQ(clock->slowDownFactor, 0.015f);
}

TEST_F(WatcherTest, NearestHitReadsTheZone) {
  interface();
  engine::GameObject* deer = animal(1.5f);
  zone(deer, "Body");
  // The heart's box begins at 3.5, behind the body's face at 0.5. Both lie on the ray, so the
  // result depends on taking the nearest hit and not just any hit.
  zone(deer, "Heart", engine::vec3(0.0f, 0.0f, 3.0f));
  step();
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Body));
  EXPECT_TRUE(AttemptRecord::zoneOpen(Zone::Heart));
}

TEST_F(WatcherTest, UntaggedNearestHitReportsNoZoneAndALaterStepStillCan) {
  interface();
  engine::GameObject* deer = animal(4.0f);
  zone(deer, "Head");
  engine::GameObject* can = engine.createObject("can");
  can->transform()->setPosition(engine::vec3(0.0f, 0.0f, 1.0f));
  can->addComponent<engine::BoxCollider>()->setSize(engine::vec3(1.0f));
  // Unlike the trees, the can has a hit receiver, but it carries no zone tag. The watcher goes on
  // to its running stage without a zone to report.
  can->addComponent<engine::HitReceiver>();
  step();
  EXPECT_TRUE(watcher->runningDetect);
  EXPECT_TRUE(noCallout());
  EXPECT_FALSE(bulletRayHit::Bullet_hitted);
  engine.destroy(can);
  step();
  // Brings the head's near face from 3 ahead to 0.5. The callout can still come because the can
  // left the shared hit flag unset.
  placeAt(2.5f);
  step();
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Head));
  EXPECT_TRUE(bulletRayHit::Bullet_hitted);
}

TEST_F(WatcherTest, SecondBulletReportsNoZoneWhileTheFirstIsStillAround) {
  interface();
  zone(animal(1.5f), "Brain");
  // Stands for an earlier bullet that has already reported. The flag holds back the zone report
  // alone, and time slows all the same.
  bulletRayHit::Bullet_hitted = true;
  step();
  EXPECT_TRUE(noCallout());
  EXPECT_TRUE(watcher->hitTarget);
  EXPECT_EQ(clock->slowDownFactor, 0.015f);
}

TEST_F(WatcherTest, WithoutInterfaceOrClockTheStagesStillPass) {
  // Takes the clock away along with the detector, and this test never builds the interface. The
  // stages must pass without either.
  engine.destroy(bulletDetector::instance->gameObject());
  step();
  zone(animal(1.5f), "Lungs");
  step();
  EXPECT_TRUE(watcher->hitTarget);
  EXPECT_TRUE(bulletRayHit::Bullet_hitted);
  // With no clock to slow it, time keeps its normal speed although the target was reached.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game::testing
