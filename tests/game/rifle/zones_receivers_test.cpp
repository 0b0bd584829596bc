/*
 * Checks what a hit zone on an animal does when a bullet strikes it: it takes hit points off the
 * animal's damage record, shuts the zone's static gate and its callout, and starts a sound. Some
 * tests let a bullet fly into the zone; the others build a strike with `strikeOn` and call `OnHit`
 * directly, after a frame in which the zone looks up its `DamageManager`. Gates are static and
 * shared between animals, so the tests that strike in a loop reset the statics on each pass.
 * `kFamily` holds expected values that several of the tests share.
 */
#include <gmock/gmock.h>

#include "level/AttemptRecord.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"
#include "rifle/Hit_Normal.h"
#include "shot_fixture.h"

namespace game::testing {
namespace {

// One row of the zone family: its tag, its gate, its callout gate, its damage factor and
// death index.
struct ZoneRow {
  const char* tag;
  // Points at the live static flag, so a test reads its state after the strike: true is open,
  // false means the zone has answered.
  bool* gate;
  Zone callout;
  // Hit points lost to a bullet whose damage is 10, which is ten times the receiver's
  // `DamageMult`: 3.0 gives 30, 1.0 gives 10.
  int damage;
  // Index into `DamageManager::deadbody` of the body that a fatal strike on this zone leaves.
  int suffix;
};

// The order matters: the constructor defaults test pairs these rows by index with its own array of
// receivers, so a row moved or added here needs the same change there.
const ZoneRow kFamily[] = {
    {"Head", &GamePlay_GUI_Handler::HeadShot, Zone::Head, 30, 2},
    {"Brain", &GamePlay_GUI_Handler::brainShot, Zone::Brain, 30, 2},
    {"Heart", &GamePlay_GUI_Handler::heartShot, Zone::Heart, 30, 2},
    {"Lungs", &GamePlay_GUI_Handler::lungShot, Zone::Lungs, 30, 2},
    {"Body", &GamePlay_GUI_Handler::bodyShot, Zone::Body, 10, 0},
};

// A hand-made strike on `zone` at its centre, by `bullet`.
engine::RaycastHit strikeOn(engine::GameObject* zone) {
  // Only the point and the collider are filled in. The point is the zone's centre and not its near
  // face, so no half box is subtracted from the distances in the tests that use it.
  engine::RaycastHit hit;
  hit.point = zone->transform()->position();
  hit.collider = zone->getComponent<engine::Collider>();
  return hit;
}

TEST_F(ShotTest, EachZoneAnswersAFlyingBulletWithItsGateCalloutDamageAndSound) {
  for (const ZoneRow& row : kFamily) {
    SCOPED_TRACE(row.tag);
    engine::StaticReset::resetAll();
    interface();
    engine::GameObject* deer = animal(40.0f);
    zone(deer, row.tag);
    engine.runFrame();
    // Starting at z = 1 shows that distance counts from where the bullet began: the near face is
    // at 40 - 1 = 39, and 39 - 1 = 38.
    const engine::vec3 origin(0.0f, 0.0f, 1.0f);
    bullet(origin);
    runFor(0.2);

    auto* record = deer->getComponent<DamageManager>();
    EXPECT_EQ(record->hp, 100 - row.damage);
    // Struck on the near face of the 2 m box, 38 m from where the flight began.
    EXPECT_NEAR(record->distancedamage, 38.0f, 1e-3f);
    EXPECT_FALSE(*row.gate);
    EXPECT_FALSE(AttemptRecord::zoneOpen(row.callout));
    EXPECT_EQ(soundsPlaying(), 1u);
    // Clears the world so that the next row meets a single animal and counts its sounds from zero.
    for (engine::GameObject* object : engine.objects()) engine.destroy(object);
    engine.runFrame();
  }
}

TEST_F(ShotTest, ZoneDeathIndexPicksTheDeadBody) {
  for (const ZoneRow& row : kFamily) {
    SCOPED_TRACE(row.tag);
    engine::StaticReset::resetAll();
    // With 5 passed here one strike is enough to kill, even on Body, which takes only 10.
    engine::GameObject* deer = animal(40.0f, true, 5);
    auto* record = deer->getComponent<DamageManager>();
    for (const char* name : {"dead 0", "dead 1", "dead 2"}) {
      engine::GameObject* body = engine.createObject(name);
      // The templates stay inactive, so an active object named with "(Clone)" can only be a copy
      // made by the death. They are pushed in order, which makes the number in the name equal to
      // the index.
      body->setActive(false);
      record->deadbody.push_back(body);
    }
    zone(deer, row.tag);
    engine.runFrame();
    bullet();
    runFor(0.2);
    EXPECT_TRUE(record->isDead);
    const std::string wanted = row.suffix == 2 ? "dead 2(Clone)" : "dead 0(Clone)";
    int copies = 0;
    for (engine::GameObject* object : engine.objects()) {
      if (object->name() == wanted && object->activeSelf()) ++copies;
    }
    EXPECT_EQ(copies, 1);
    for (engine::GameObject* object : engine.objects()) engine.destroy(object);
    engine.runFrame();
  }
}

// The fraction is dropped, not rounded: 1.5 * 7 = 10.5 costs 10 points, and 0.5 * 1 = 0.5 costs
// none.
TEST_F(ShotTest, DamageIsTheFactorTimesTheBulletDamageTruncated) {
  struct Case {
    float factor;
    float bulletDamage;
    int damage;
  };
  for (const Case& c :
       {Case{3.0f, 7.0f, 21}, Case{1.5f, 7.0f, 10}, Case{1.0f, 10.0f, 10}, Case{0.5f, 1.0f, 0}}) {
    SCOPED_TRACE(c.factor * c.bulletDamage);
    // Reopens the heart gate that the previous case shut; without this, the later cases would
    // leave the hit points at 100.
    engine::StaticReset::resetAll();
    engine::GameObject* deer = animal(500.0f);
    engine::GameObject* heart = zone(deer, "Heart");
    auto* receiver = heart->getComponent<Hit_Heart>();
    receiver->DamageMult = c.factor;
    engine.runFrame();
    engine::ActionBullet* shot = bullet(engine::vec3(0.0f, 0.0f, 100.0f));
    // Set before `OnHit`, which multiplies it by `DamageMult`. The bullet starts at z = 100 and
    // the animal stands at 500, hence the 400 below.
    shot->damage = c.bulletDamage;
    receiver->OnHit(strikeOn(heart), *shot);
    EXPECT_EQ(deer->getComponent<DamageManager>()->hp, 100 - c.damage);
    EXPECT_NEAR(deer->getComponent<DamageManager>()->distancedamage, 400.0f, 1e-3f);
    engine.destroy(deer);
    engine.destroy(shot->gameObject());
    engine.runFrame();
  }
}

TEST_F(ShotTest, ZoneConstructorDefaultsFollowTheFamilyTable) {
  const Hit_Head head;
  const Hit_Brain brain;
  const Hit_Heart heart;
  const Hit_Lungs lungs;
  const Hit_Body body;
  // Same order as `kFamily`. The exact float comparison holds because 30 / 10 and 10 / 10 are
  // whole numbers.
  const ZoneHitReceiver* zones[] = {&head, &brain, &heart, &lungs, &body};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(kFamily[i].tag);
    EXPECT_EQ(zones[i]->DamageMult, kFamily[i].damage / 10.0f);
    EXPECT_EQ(zones[i]->Suffix, kFamily[i].suffix);
  }
}

TEST_F(ShotTest, ClosedGateIgnoresTheStrikeEntirely) {
  interface();
  engine::GameObject* deer = animal(500.0f);
  engine::GameObject* head = zone(deer, "Head");
  auto* receiver = head->getComponent<Hit_Head>();
  engine::GameObject* mark = engine.createObject("mark");
  mark->setActive(false);
  // Gives the receiver a mark to copy, so the unchanged object count below proves that it stopped
  // at the gate and did not merely lack an effect.
  receiver->DecayFX = mark;
  engine.runFrame();
  GamePlay_GUI_Handler::HeadShot = false;
  engine::ActionBullet* shot = bullet(engine::vec3(0.0f, 0.0f, 100.0f));
  // Counted after the bullet is made, so that only objects added by the strike could change the
  // number.
  const std::size_t objectsBefore = engine.objects().size();
  receiver->OnHit(strikeOn(head), *shot);
  EXPECT_EQ(deer->getComponent<DamageManager>()->hp, 100);
  EXPECT_TRUE(AttemptRecord::zoneOpen(Zone::Head));
  EXPECT_EQ(soundsPlaying(), 0u);
  // No sound object, no mark.
  EXPECT_EQ(engine.objects().size(), objectsBefore);
}

// The heart gate is one flag for all hearts, not one per animal: the first strike shuts it, so the
// second animal keeps its 100 points and no second sound starts.
TEST_F(ShotTest, ZoneAnswersOncePerShotAcrossAnimals) {
  interface();
  engine::GameObject* first = animal(500.0f);
  engine::GameObject* second = animal(600.0f);
  engine::GameObject* firstHeart = zone(first, "Heart");
  engine::GameObject* secondHeart = zone(second, "Heart");
  engine.runFrame();
  engine::ActionBullet* shot = bullet(engine::vec3(0.0f, 0.0f, 100.0f));
  firstHeart->getComponent<Hit_Heart>()->OnHit(strikeOn(firstHeart), *shot);
  secondHeart->getComponent<Hit_Heart>()->OnHit(strikeOn(secondHeart), *shot);
  EXPECT_EQ(first->getComponent<DamageManager>()->hp, 70);
  EXPECT_EQ(second->getComponent<DamageManager>()->hp, 100);
  EXPECT_EQ(soundsPlaying(), 1u);
}

// Different zones have separate gates, so a shot through both is paid twice: 100 - 30 - 30 = 40.
TEST_F(ShotTest, LungsThenHeartBothAnswer) {
  interface();
  engine::GameObject* deer = animal(500.0f);
  engine::GameObject* lungs = zone(deer, "Lungs");
  engine::GameObject* heart = zone(deer, "Heart", engine::vec3(0.0f, 3.0f, 0.0f));
  engine.runFrame();
  engine::ActionBullet* shot = bullet(engine::vec3(0.0f, 0.0f, 100.0f));
  lungs->getComponent<Hit_Lungs>()->OnHit(strikeOn(lungs), *shot);
  heart->getComponent<Hit_Heart>()->OnHit(strikeOn(heart), *shot);
  EXPECT_EQ(deer->getComponent<DamageManager>()->hp, 40);
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Lungs));
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Heart));
  EXPECT_EQ(soundsPlaying(), 2u);
}

// The `false` given to `animal` leaves out the damage record. The zone must cope with a null
// record and still shut its gate.
TEST_F(ShotTest, ZoneWithoutDamageRecordStillCallsOutAndSounds) {
  interface();
  engine::GameObject* rock = animal(500.0f, false);
  engine::GameObject* head = zone(rock, "Head");
  engine.runFrame();
  head->getComponent<Hit_Head>()->OnHit(strikeOn(head), *bullet(engine::vec3(0.0f, 0.0f, 100.0f)));
  EXPECT_FALSE(GamePlay_GUI_Handler::HeadShot);
  EXPECT_FALSE(AttemptRecord::zoneOpen(Zone::Head));
  EXPECT_EQ(soundsPlaying(), 1u);
}

// `interface()` is left out on purpose: damage and the gate must not depend on it.
TEST_F(ShotTest, ZoneWithoutInterfaceStillDamages) {
  engine::GameObject* deer = animal(500.0f);
  engine::GameObject* body = zone(deer, "Body");
  engine.runFrame();
  body->getComponent<Hit_Body>()->OnHit(strikeOn(body), *bullet(engine::vec3(0.0f, 0.0f, 100.0f)));
  EXPECT_EQ(deer->getComponent<DamageManager>()->hp, 90);
  EXPECT_FALSE(GamePlay_GUI_Handler::bodyShot);
}

TEST_F(ShotTest, DamageRecordComesFromTheRootBeforeTheFirstFrameUnlessSet) {
  engine::GameObject* deer = animal(500.0f);
  engine::GameObject* other = animal(900.0f);
  auto* own = zone(deer, "Brain")->getComponent<Hit_Brain>();
  auto* preset = zone(deer, "Lungs")->getComponent<Hit_Lungs>();
  preset->damageManage = other->getComponent<DamageManager>();
  // Still null here, because the lookup waits for the first frame. That leaves time to assign a
  // record by hand, as done for `preset`, and the lookup then keeps it.
  EXPECT_FALSE(own->damageManage);
  engine.runFrame();
  EXPECT_EQ(own->RootObject.get(), deer);
  EXPECT_EQ(own->damageManage.get(), deer->getComponent<DamageManager>());
  EXPECT_EQ(preset->damageManage.get(), other->getComponent<DamageManager>());
}

TEST_F(ShotTest, HitNormalSoundsAndMarksWithoutGateOrDamage) {
  interface();
  engine::GameObject* deer = animal(500.0f);
  // Parented to the animal, so a damage record is within reach at the root and the untouched 100
  // points mean that the receiver does not use it.
  engine::GameObject* can = engine.createObject("can", deer->transform());
  can->addComponent<engine::BoxCollider>()->setSize(engine::vec3(1.0f));
  auto* receiver = can->addComponent<Hit_Normal>();
  receiver->Sounds = {sound};
  engine::GameObject* mark = engine.createObject("mark");
  mark->setActive(false);
  receiver->DecayFX = mark;
  engine.runFrame();
  receiver->OnHit(strikeOn(can), *bullet(engine::vec3(0.0f, 0.0f, 100.0f)));
  // A second strike must be answered like the first, since this receiver has no gate to shut.
  receiver->OnHit(strikeOn(can), *bullet(engine::vec3(0.0f, 0.0f, 100.0f)));
  EXPECT_EQ(soundsPlaying(), 2u);
  int marks = 0;
  for (engine::GameObject* object : engine.objects()) {
    if (object->name() == "mark(Clone)") ++marks;
  }
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(deer->getComponent<DamageManager>()->hp, 100);
  for (const ZoneRow& row : kFamily) EXPECT_TRUE(*row.gate) << row.tag;
}

TEST_F(ShotTest, OnlyZoneTagsGetAReceiver) {
  engine::GameObject* deer = animal(0.0f);
  // "head" shows that tags are matched by case: "Head" is a zone, "head" is not.
  for (const char* tag : {"Player", "scene", "Untagged", "head"}) {
    engine::GameObject* object = engine.createObject(tag, deer->transform());
    EXPECT_EQ(ZoneHitReceiver::addTo(*object, tag), nullptr) << tag;
    EXPECT_EQ(object->getComponent<engine::HitReceiver>(), nullptr) << tag;
  }
}

}  // namespace
}  // namespace game::testing
