#include <memory>

#include <gtest/gtest.h>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "content/AnimalBuilder.h"
#include "content/AnimalClips.h"
#include "content/GameData.h"
#include "content/SoundBank.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "state/Layers.h"
#include "wildlife/DamageManager.h"

namespace game {
namespace {

// Every kind of the roster, built and copied the way a level spawns it.
class AnimalBuilderTest : public ::testing::TestWithParam<std::string> {
 protected:
  AnimalBuilderTest() { engine::StaticReset::resetAll(); }
  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
};

TEST_P(AnimalBuilderTest, CopyHasItsHealthClipsAndAZoneForEveryShot) {
  const AnimalKind& kind = GameData::get().animal(GetParam());
  engine::GameObject* holder = engine_.createObject("Templates");
  const auto bodies = AnimalBuilder::buildDeadBodies(engine_, kind, holder->transform());
  engine::GameObject* templ =
      AnimalBuilder::buildTemplate(engine_, kind, holder->transform(), bodies);
  engine::GameObject* animal =
      engine::instantiate(*templ, {5, 0, 40}, engine::eulerToQuat({0, 30, 0}));
  engine_.runFrame();

  EXPECT_TRUE(animal->compareTag("Enemy"));
  auto* health = animal->getComponent<DamageManager>();
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->hp, kind.hp);
  ASSERT_EQ(health->deadbody.size(), std::size_t(AnimalBuilder::kDeadBodyCount));
  EXPECT_EQ(health->deadbody[2].get(), bodies[2]) << "dead bodies stay outside the copy";
  auto* clips = animal->getComponent<engine::Animation>();
  ASSERT_NE(clips, nullptr);
  for (const char* clip : {"Idle", "Run", "Walk", "deer_died"})
    EXPECT_TRUE(clips->hasClip(clip)) << clip;
  EXPECT_TRUE(clips->isPlaying("Idle"));
  auto* voice = animal->getComponent<engine::AudioSource>();
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(voice->clip(), nullptr);
  EXPECT_EQ(voice->clip()->name(), SoundBank::get().animalCall(kind.name)->name());
  EXPECT_TRUE(voice->isPlaying()) << "an animal calls as it appears";

  // A broadside shot aimed at a zone's centre strikes that zone first, from either side.
  for (float sideSign : {1.0f, -1.0f}) {
    const engine::vec3 side = animal->transform()->right() * sideSign;
    for (const char* zone : {"Head", "Brain", "Body", "Heart", "Lungs"}) {
      engine::Collider* found = nullptr;
      for (engine::Collider* collider : animal->getComponentsInChildren<engine::Collider>()) {
        if (collider->compareTag(zone)) found = collider;
      }
      ASSERT_NE(found, nullptr) << zone;
      const engine::vec3 aim = found->bounds().center();
      const auto hit = engine::PhysicsWorld::of(engine_).raycast(
          aim + side * 30.0f, -side, 60.0f, engine::layerBit(Layers::kAnimals));
      ASSERT_TRUE(hit.has_value()) << zone;
      EXPECT_TRUE(hit->collider->compareTag(zone))
          << zone << " shot strikes " << hit->collider->tag();
    }
  }
}

// Every part a clip moves is a part of the model: a curve for a missing part (a tail on an
// animal that has none) moves nothing and is logged each time the clip is first played.
TEST_P(AnimalBuilderTest, EveryClipMovesOnlyPartsTheModelHas) {
  const AnimalKind& kind = GameData::get().animal(GetParam());
  engine::GameObject* root = engine_.createObject("Root");
  AnimalBuilder::buildModel(engine_, kind, *root, false);
  const AnimalClips& clips = AnimalClips::of(kind);
  for (const auto& clip :
       {clips.idle, clips.walk, clips.run, clips.died, clips.diedRight, clips.diedForward}) {
    for (const engine::PartCurve& curve : clip->curves()) {
      EXPECT_NE(root->transform()->find(curve.part), nullptr)
          << kind.id << ": clip " << clip->name() << " moves " << curve.part;
    }
  }
}

std::vector<std::string> rosterIds() {
  std::vector<std::string> ids;
  for (const AnimalKind& kind : GameData::get().animals) ids.push_back(kind.id);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Roster, AnimalBuilderTest, ::testing::ValuesIn(rosterIds()),
                         [](const auto& param) { return param.param; });

TEST(GameDataTest, EveryLevelNamesAKnownAnimalAndCanSeatIt) {
  const GameData& data = GameData::get();
  ASSERT_EQ(data.levels.size(), 40u);
  ASSERT_EQ(data.layouts.size(), 20u);
  for (const LevelEntry& level : data.levels) {
    EXPECT_NO_THROW(data.animal(level.animal)) << level.index;
    EXPECT_EQ(level.kills, level.TargetCount) << "every spawned animal must be hunted";
    const LevelEntry& twin = data.level(level.index < 20 ? level.index + 20 : level.index - 20);
    EXPECT_EQ(level.layout, twin.layout);
    if (level.index >= 21) {
      EXPECT_LT(level.TimeCount, twin.TimeCount) << "the second mode is the harder one";
    }
  }
}

}  // namespace
}  // namespace game
