/*
 * Hurts characters through two entrances, ApplyDamage and Damage, and checks what follows: the
 * bar, the sounds, the animator trigger, the failed level, the replacement object and the
 * objective counts. buildCharacter wires a character into a fresh engine, and one frame is run
 * before the first hit so that health is filled. Static state outlives an engine, so it is reset
 * around each test and again inside loops that build several engines.
 */
#include "wildlife/DamageCharacter.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/animator.h"
#include "anim/animator_controller.h"
#include "audio/audio_system.h"
#include "audio/headless_audio_backend.h"
#include "core/engine.h"
#include "core/statics.h"
#include "interface_probe.h"
#include "state/Global_Scripts.h"
#include "wildlife/ObjectiveHandler.h"

namespace game {
namespace {

using engine::GameObject;

engine::AudioClipPtr silentClip(std::string name) {
  // 800 samples at 8000 per second are a tenth of a second of silence; the name is what played()
  // counts by.
  return engine::AudioClip::fromFloat(std::move(name), 8000, std::vector<float>(800, 0.0f));
}

// A character with a health bar inside its frame (hidden until the first hit), an audio
// source, both sounds and a "Hit" trigger on its animator.
struct Character {
  // These pointers do not own anything: they are good only while the engine lives and until a
  // death removes the object.
  DamageCharacter* health = nullptr;
  GameObject* frame = nullptr;
  engine::Image* bar = nullptr;
  engine::Animator* animator = nullptr;
};

Character buildCharacter(engine::Engine& engine, const std::string& name, const std::string& tag) {
  Character c;
  engine::Engine::BuildScope build(engine);
  GameObject* object = engine.createObject(name);
  object->setTag(tag);
  // Away from the origin, so that a replacement left at the default position would be noticed.
  object->transform()->setPosition({3.0f, 0.0f, 7.0f});
  auto controller = std::make_shared<engine::AnimatorController>();
  // The trigger must be declared here for the lion test to read it back by name.
  controller->addParameter("Hit", engine::ParameterType::Trigger);
  controller->addLayer("Base").states.push_back({"Idle", nullptr, 1.0f});
  c.animator = object->addComponent<engine::Animator>(controller);
  c.frame = engine.createObject("bar frame", object->transform());
  c.frame->setActive(false);
  c.bar = engine.createObject("bar", c.frame->transform())->addComponent<engine::Image>();
  c.health = object->addComponent<DamageCharacter>();
  c.health->HealthBar = c.bar;
  c.health->audioSource = object->addComponent<engine::AudioSource>();
  c.health->hitsound = silentClip("hit");
  c.health->deadSound = silentClip("dead");
  return c;
}

int played(engine::Engine& engine, const std::string& clip) {
  return engine::AudioSystem::of(engine).headless()->playCount(clip);
}

class DamageCharacterTest : public ::testing::Test {
 protected:
  // Reset before as well as after: the first clears what other tests left, the second leaves
  // nothing for them.
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
};

TEST_F(DamageCharacterTest, HealthStartsFullAndEachHitShowsOnTheBar) {
  engine::Engine engine;
  Character c = buildCharacter(engine, "player", "Player");
  c.health->TotalHealth = 200.0f;
  // A wrong fill on purpose: only a first frame that refreshes the bar brings it to 1.
  c.bar->setFillAmount(0.3f);
  engine.runFrame();
  EXPECT_FLOAT_EQ(c.health->currentHealth, 200.0f);
  EXPECT_FLOAT_EQ(c.bar->fillAmount(), 1.0f);
  EXPECT_FALSE(c.frame->activeSelf());

  // The bar shows a share of TotalHealth, not points: 150 of 200 is 0.75.
  c.health->ApplyDamage(50.0f);
  EXPECT_FLOAT_EQ(c.health->currentHealth, 150.0f);
  EXPECT_FLOAT_EQ(c.bar->fillAmount(), 0.75f);
  EXPECT_TRUE(c.frame->activeSelf()) << "the bar shows once the character is hurt";
}

TEST_F(DamageCharacterTest, BulletStrikeMessageFromAChildColliderHurts) {
  engine::Engine engine;
  Character c = buildCharacter(engine, "player", "Player");
  // The child has no health of its own, so the message has to climb to the parent to have an
  // effect.
  GameObject* collider = engine.createObject("chest", c.health->transform());
  engine.runFrame();
  collider->sendMessageUpwards("ApplyDamage", 25.0f);
  EXPECT_FLOAT_EQ(c.health->currentHealth, 75.0f);
  // A message name the character does not handle changes nothing.
  collider->sendMessageUpwards("SomethingElse", 25.0f);
  EXPECT_FLOAT_EQ(c.health->currentHealth, 75.0f);
}

TEST_F(DamageCharacterTest, PlayerDeathFailsTheLevelOnceWhileLaterHitsStillHurt) {
  engine::Engine engine;
  testing::addInterface(engine, 5);
  Character c = buildCharacter(engine, "player", "Player");
  engine.runFrame();

  c.health->ApplyDamage(60.0f);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 0);
  // 100 - 60 - 40 is exactly 0, which already counts as death.
  c.health->ApplyDamage(40.0f);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
  EXPECT_TRUE(c.health->PlayerDied);
  EXPECT_FALSE(c.frame->activeSelf()) << "the bar goes at death";
  // Health is not held at 0: two more hits of 20 take it to -40, while the failure event and the
  // death sound stay at one.
  c.health->ApplyDamage(20.0f);
  c.health->Damage(20.0f);
  engine.runFrame();
  EXPECT_FLOAT_EQ(c.health->currentHealth, -40.0f);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
  EXPECT_EQ(played(engine, "dead"), 1);
}

TEST_F(DamageCharacterTest, HitSoundPlaysForThePlayerOrThroughDamage) {
  struct Case {
    const char* tag;
    bool throughDamage;
    int hitSounds;
  };
  // ApplyDamage sounds for the player's tag alone, Damage for either tag tried with it. The player
  // hit through Damage meets both conditions and must still give one sound, not two.
  for (const Case& c :
       {Case{"Player", false, 1}, Case{"Untagged", false, 0}, Case{"Untagged", true, 1},
        Case{"Player", true, 1}, Case{"Enemy", false, 0}}) {
    // SetUp runs once for the whole table, so each case clears the statics itself.
    engine::StaticReset::resetAll();
    engine::Engine engine;
    Character character = buildCharacter(engine, "someone", c.tag);
    engine.runFrame();
    if (c.throughDamage) {
      character.health->Damage(10.0f);
    } else {
      character.health->ApplyDamage(10.0f);
    }
    engine.runFrame();
    EXPECT_EQ(played(engine, "hit"), c.hitSounds) << c.tag << " " << c.throughDamage;
    EXPECT_FLOAT_EQ(character.health->currentHealth, 90.0f);
  }
}

TEST_F(DamageCharacterTest, LionsGetTheHitTriggerFromDamageOnly) {
  struct Case {
    const char* name;
    bool throughDamage;
    bool trigger;
  };
  // The name decides, by containing "Lion" with a capital L: "MountainLion" matches and "lion"
  // does not. The tag is the same in all cases, so it cannot explain the difference.
  for (const Case& c :
       {Case{"Lion_2", true, true}, Case{"Lion_2", false, false}, Case{"MountainLion", true, true},
        Case{"Tiger", true, false}, Case{"lion", true, false}}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    Character character = buildCharacter(engine, c.name, "Enemy");
    engine.runFrame();
    if (c.throughDamage) {
      character.health->Damage(10.0f);
    } else {
      character.health->ApplyDamage(10.0f);
    }
    // Read straight after the hit, before another frame runs the animator.
    EXPECT_EQ(character.animator->getTrigger("Hit"), c.trigger) << c.name << " " << c.throughDamage;
  }
}

TEST_F(DamageCharacterTest, DeathObjectTakesThePlaceOfTheDeadPlayer) {
  engine::Engine engine;
  testing::addInterface(engine, 5);
  Character c = buildCharacter(engine, "player", "Player");
  GameObject* remains = engine.createObject("remains");
  remains->setActive(false);
  c.health->DeathObject = remains;
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
  engine::Ref<GameObject> player = c.health->gameObject();
  engine.runFrame();

  // The failure is reported inside this call; the player itself is gone only after the following
  // frame.
  c.health->ApplyDamage(150.0f);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1) << "the death is reported before removal";
  engine.runFrame();
  EXPECT_FALSE(player);
  GameObject* copy = engine.find("remains(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->position(), engine::vec3(3.0f, 0.0f, 7.0f));
}

TEST_F(DamageCharacterTest, EnemyDeathGoesToTheObjectiveTracker) {
  engine::Engine engine;
  ObjectiveHandler* tracker;
  {
    engine::Engine::BuildScope build(engine);
    tracker = engine.createObject("objectives")->addComponent<ObjectiveHandler>();
    // A static reset leaves the current level index at 2, and three equal missions cover indices 0
    // to 2.
    tracker->AllObjectives.assign(3, Level{"mission", {Objective{ObjectiveTypes::Kill}}});
    tracker->Enemies = 4;
    tracker->TotalEnemies = 4;
    tracker->killedEnemies = engine.createObject("label")->addComponent<engine::Text>();
  }
  Character c = buildCharacter(engine, "raider", "Enemy");
  engine.runFrame();
  // One kill moves both counters: killed goes from 0 to 1 and the remaining enemies from 4 to 3,
  // while the label keeps the total of 4.
  c.health->ApplyDamage(100.0f);
  engine.runFrame();
  EXPECT_EQ(tracker->KilledEnem, 1);
  EXPECT_EQ(tracker->Enemies, 3);
  EXPECT_EQ(tracker->killedEnemies->text(), "1/4");
  EXPECT_EQ(played(engine, "dead"), 1);
  EXPECT_FALSE(c.health->PlayerDied);
}

TEST_F(DamageCharacterTest, EnemyWithoutTrackerBarOrSoundsDiesQuietly) {
  engine::Engine engine;
  // Bar, sounds, audio source and animator are left unset, so both entrances have to cope with
  // their absence, at the death as well: 100 - 30 - 80 = -10.
  DamageCharacter* health = engine.createObject("raider")->addComponent<DamageCharacter>();
  health->gameObject()->setTag("Enemy");
  engine.runFrame();
  health->Damage(30.0f);
  health->ApplyDamage(80.0f);
  engine.runFrame();
  EXPECT_FLOAT_EQ(health->currentHealth, -10.0f);
}

}  // namespace
}  // namespace game
