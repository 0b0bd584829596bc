/*
 * Flies a real bullet at an animal made by the game's builder and follows the shot from launch to
 * the return of normal speed. The fixture wires preset, clock and detector on one holder and puts
 * the animal at the origin. Each followed bullet starts at negative x and crosses the animal from
 * the side. Launch, path watcher and damage record meet in shared static state, which the base
 * fixture resets around each test.
 */
#include <gmock/gmock.h>

#include "actioncam/action_camera.h"
#include "content/AnimalBuilder.h"
#include "content/GameData.h"
#include "level/AttemptRecord.h"
#include "rifle/Hit_Body.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/bulletRayHit.h"
#include "rifle/follow.h"
#include "shot_fixture.h"
#include "state/Layers.h"

namespace game::testing {
namespace {

// A play scene's shot machinery around one procedural animal: the interface, the action
// camera, the follow preset held by the bullet-time holder with its clock, and bullets that
// carry the path watcher.
class FlightTest : public ShotTest {
 protected:
  FlightTest() {
    // Comes first because building the interface runs a frame and then sets the time scale back to
    // 1, before the shot machinery exists.
    interface();
    engine.createObject("action camera")->addComponent<engine::ActionCamera>();
    engine::GameObject* holder = engine.createObject("bullet detector");
    preset = holder->addComponent<follow>();
    clock = holder->addComponent<TimeManager>();
    auto* detector = holder->addComponent<bulletDetector>();
    detector->ActionPresets = preset;
    detector->time = clock;

    kind.plan = "quadruped";
    kind.length = 2.0f;
    kind.height = 1.2f;
    kind.width = 0.8f;
    kind.hp = 100;
    engine::GameObject* shelf = engine.createObject("templates");
    // The inactive shelf keeps the template and its dead bodies out of play. The animal is
    // instantiated without that parent, so it stands in the scene by itself.
    shelf->setActive(false);
    engine::GameObject* deerTemplate = AnimalBuilder::buildTemplate(
        engine, kind, shelf->transform(),
        AnimalBuilder::buildDeadBodies(engine, kind, shelf->transform()));
    deer = engine.instantiate(*deerTemplate, engine::vec3(0.0f), engine::quat(1, 0, 0, 0));
    engine.runFrame();
  }

  // A watched bullet from (x, y, 0) toward +x, through the animal's middle.
  engine::ActionBullet* shoot(float x) {
    engine::GameObject* made = engine.createObject("watched bullet");
    made->setActive(false);
    made->setLayer(Layers::kIgnoreRays);
    made->addComponent<engine::ActionBullet>()->setEnabled(false);
    made->addComponent<bulletRayHit>();
    // The height is read from the built animal's body zone, so the bullet still meets it if the
    // animal's proportions change.
    const float middle = deer->getComponentInChildren<Hit_Body>()->transform()->position().y;
    engine::GameObject* copy = engine.instantiate(*made, engine::vec3(x, middle, 0.0f),
                                                  engine::lookRotation(engine::vec3(1, 0, 0)));
    auto* flying = copy->getComponent<engine::ActionBullet>();
    flying->setEnabled(true);
    return flying;
  }

  AnimalKind kind;
  follow* preset = nullptr;
  TimeManager* clock = nullptr;
  engine::GameObject* deer = nullptr;
};

TEST_F(FlightTest, AnimalZonesCarryTheirReceivers) {
  struct Case {
    const char* tag;
    float factor;
    int suffix;
  };
  // The four vital zones share factor 3 and suffix 2, while the body keeps 1 and 0.
  for (const Case& c : {Case{"Head", 3.0f, 2}, Case{"Brain", 3.0f, 2}, Case{"Heart", 3.0f, 2},
                        Case{"Lungs", 3.0f, 2}, Case{"Body", 1.0f, 0}}) {
    SCOPED_TRACE(c.tag);
    int found = 0;
    for (auto* receiver : deer->getComponentsInChildren<ZoneHitReceiver>()) {
      if (!receiver->gameObject()->compareTag(c.tag)) continue;
      ++found;
      EXPECT_EQ(receiver->DamageMult, c.factor);
      EXPECT_EQ(receiver->Suffix, c.suffix);
      // Both links must lead to this copy. A link still pointing at the template would send the
      // damage to an animal that is not in the scene.
      EXPECT_EQ(receiver->RootObject.get(), deer);
      EXPECT_EQ(receiver->damageManage.get(), deer->getComponent<DamageManager>());
    }
    // Without this count a missing zone would pass unnoticed, since the loop would then check
    // nothing.
    EXPECT_EQ(found, 1);
  }
}

TEST_F(FlightTest, FollowedShotCallsOutSlowsDamagesAndReturnsToNormalSpeed) {
  interface();
  auto* record = deer->getComponent<DamageManager>();
  // No frame runs between this call and the next check, so enabling the bullet must itself start
  // the follow.
  engine::ActionBullet* bullet = shoot(-60.0f);
  // The launch found the animal on the path.
  EXPECT_TRUE(follow::followChk);

  float slowest = 1.0f;
  // Stops on the frame in which the damage lands. The limit of 2000 frames ends the loop if the
  // bullet never strikes.
  for (int frame = 0; frame < 2000 && record->hp == kind.hp; ++frame) {
    engine.runFrame();
    slowest = std::min(slowest, engine::Time::timeScale());
  }
  // The body zone's factor is 1 and the hit costs 10 points, which leaves 90 of 100.
  ASSERT_EQ(record->hp, kind.hp - 10);
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Body));
  EXPECT_TRUE(bulletRayHit::Bullet_hitted);
  EXPECT_LT(slowest, 0.02f);
  // The distance runs to the animal's near side, half its width before the origin: 60 - 0.4 =
  // 59.6.
  EXPECT_NEAR(record->distancedamage, 60.0f - kind.width * 0.5f, 0.2f);
  EXPECT_TRUE(bullet->stopped());

  // One second of real time after the hit the follow ends and time runs normally again,
  // long before the resting bullet goes.
  runFor(0.9);
  // The two readings bracket the one second: still followed after 0.9 s, or 45 frames, and
  // released by 1.1 s, or 55 frames. These are clock frames, so slow motion does not stretch them.
  EXPECT_TRUE(follow::followChk);
  runFor(0.2);
  EXPECT_FALSE(follow::followChk);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FlightTest, ShotWithoutAnimalOnItsPathIsNotFollowed) {
  // Starts 20 units up, far above an animal 1.2 units high, so the straight path misses it.
  engine::GameObject* made = engine.createObject("stray bullet");
  made->setActive(false);
  made->addComponent<engine::ActionBullet>()->setEnabled(false);
  engine
      .instantiate(*made, engine::vec3(-60.0f, 20.0f, 0.0f),
                   engine::lookRotation(engine::vec3(1, 0, 0)))
      ->getComponent<engine::ActionBullet>()
      ->setEnabled(true);
  runFor(0.5);
  EXPECT_FALSE(follow::followChk);
  EXPECT_EQ(deer->getComponent<DamageManager>()->hp, kind.hp);
}

}  // namespace
}  // namespace game::testing
