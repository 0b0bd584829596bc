/*
 * Builds each animal kind of the roster from its data and checks that the result can be hunted:
 * health, clips, voice, hit zones that a shot can reach, and zones that stay with the skinned body
 * while it moves. The parameterised tests take a kind's id, build a template or bare model under a
 * holder or root object, and mostly work on an instantiated copy after at least one frame has run.
 * Two helpers redo the skinning on the CPU so that collider positions can be compared with the
 * flesh. A separate test checks the level table against the animals and layouts it refers to.
 */
#include <map>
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
#include "render/skinned_mesh_renderer.h"
#include "state/Layers.h"
#include "wildlife/DamageManager.h"

namespace game {
namespace {

// Every kind of the roster, built and copied the way a level spawns it.
class AnimalBuilderTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Members are initialised before this body runs, so the reset happens with engine_ already
  // constructed.
  AnimalBuilderTest() { engine::StaticReset::resetAll(); }
  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
};

TEST_P(AnimalBuilderTest, CopyHasItsHealthClipsAndAZoneForEveryShot) {
  const AnimalKind& kind = GameData::get().animal(GetParam());
  engine::GameObject* holder = engine_.createObject("Templates");
  // The dead bodies come first because the template is given pointers to them. The copy must still
  // point at these same objects, which the check on deadbody[2] below confirms.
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
    // Each ray starts 30 units out from the zone's centre and runs 60 units back through it, so it
    // crosses the whole body. The nearest hit decides: a Heart zone covered by the Body collider
    // on one side would fail for that side.
    const engine::vec3 side = animal->transform()->right() * sideSign;
    for (const char* zone : {"Head", "Brain", "Body", "Heart", "Lungs"}) {
      engine::Collider* found = nullptr;
      for (engine::Collider* collider : animal->getComponentsInChildren<engine::Collider>()) {
        // If several colliders carried the tag, the last one found would be used.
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
  for (const auto& clip : {clips.idle, clips.walk, clips.run, clips.attack, clips.flinch,
                           clips.died, clips.diedRight, clips.diedForward}) {
    // The curve's part is looked up from the model's root, the object the clips are played on.
    for (const engine::PartCurve& curve : clip->curves()) {
      EXPECT_NE(root->transform()->find(curve.part), nullptr)
          << kind.id << ": clip " << clip->name() << " moves " << curve.part;
    }
  }
}

// The vertices bone `bone` carries (that weigh on it more than on any other bone).
std::vector<std::size_t> fleshOf(const engine::Mesh& mesh, std::size_t bone) {
  std::vector<std::size_t> found;
  for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
    const engine::BoneWeight& w = mesh.boneWeights()[v];
    // Only a strictly larger weight replaces the current slot, so a tie goes to the earlier one. A
    // vertex weighted 0.5 and 0.5 on two bones is therefore counted once, for the bone in the
    // lower slot.
    int heaviest = 0;
    for (int k = 1; k < 4; ++k) {
      if (w.weights[k] > w.weights[heaviest]) heaviest = k;
    }
    if (std::size_t(w.bones[heaviest]) == bone) found.push_back(v);
  }
  return found;
}

// The centre of `vertices` as the body is skinned now.
engine::vec3 skinnedCentre(const engine::SkinnedMeshRenderer& body,
                           const std::vector<std::size_t>& vertices) {
  const std::vector<glm::mat4> matrices = body.boneMatrices();
  const engine::Mesh& mesh = *body.mesh();
  engine::vec3 sum(0.0f);
  for (std::size_t v : vertices) {
    const engine::BoneWeight& w = mesh.boneWeights()[v];
    glm::mat4 skin(0.0f);
    // Linear blend skinning: the four bone matrices are mixed by weight, then the mixed matrix
    // moves the unposed vertex. Weights of 0.75 and 0.25 place it three quarters of the way toward
    // where the first bone alone would put it.
    for (int k = 0; k < 4; ++k) skin += matrices[std::size_t(w.bones[k])] * w.weights[k];
    sum += engine::vec3(skin * glm::vec4(mesh.vertices()[v], 1.0f));
  }
  // An empty list returns the zero vector and avoids a division by zero.
  return vertices.empty() ? sum : sum / float(vertices.size());
}

// Through every clip each hit zone keeps its place in the flesh of its bone, so a shot at
// the drawn head or chest strikes the zone there, and the head's zones do move.
TEST_P(AnimalBuilderTest, EveryZoneMovesWithTheFleshOfItsBone) {
  const AnimalKind& kind = GameData::get().animal(GetParam());
  engine::GameObject* holder = engine_.createObject("Templates");
  // No dead bodies are passed, since nothing dies in this test.
  engine::GameObject* templ = AnimalBuilder::buildTemplate(engine_, kind, holder->transform(), {});
  engine::GameObject* animal = engine::instantiate(*templ, {0, 0, 20}, engine::quat(1, 0, 0, 0));
  auto* body = animal->getComponentInChildren<engine::SkinnedMeshRenderer>();
  auto* clips = animal->getComponent<engine::Animation>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(clips, nullptr);
  // No camera exists here, so the clips must move the bones without the body being drawn. With
  // frozen bones the drift check below would pass without proving anything.
  clips->setAnimateOffScreen(true);
  engine_.runFrame();

  // Each zone with the bone it is on: the zone itself or the nearest of its parents the body
  // bends with.
  struct Zone {
    engine::Collider* collider;
    std::vector<std::size_t> flesh;
  };
  std::vector<Zone> zones;
  for (engine::Collider* zone : animal->getComponentsInChildren<engine::Collider>()) {
    // The bone count stands for "none found yet". The loop climbs from the zone through its
    // parents and stops at the first transform that is one of the body's bones.
    std::size_t bone = body->bones().size();
    for (engine::Transform* at = zone->transform(); at && bone == body->bones().size();
         at = at->parent()) {
      for (std::size_t i = 0; i < body->bones().size(); ++i) {
        if (body->bones()[i].get() == at) bone = i;
      }
    }
    ASSERT_LT(bone, body->bones().size()) << zone->tag() << " is on no bone";
    zones.push_back({zone, fleshOf(*body->mesh(), bone)});
    // Without flesh, skinnedCentre() would return the origin and the distances below would mean
    // nothing.
    ASSERT_FALSE(zones.back().flesh.empty()) << zone->tag() << "'s bone carries no flesh";
  }
  // One collider for each of Head, Brain, Body, Heart and Lungs. The maps below are keyed by tag,
  // so two zones sharing a tag would be mixed up.
  ASSERT_EQ(zones.size(), 5u);

  for (const char* clip : {"Idle", "Walk", "Run", "Flinch"}) {
    clips->play(clip);
    // Both maps are made anew for each clip, so every clip is measured against its own first
    // sample.
    std::map<std::string, std::pair<float, engine::vec3>> start;
    std::map<std::string, float> moved;
    for (int frame = 0; frame < 40; ++frame) {
      engine_.runFrame();
      // Samples frames 0, 4, 8 and so on up to 36: the first is the reference and the other nine
      // are compared with it.
      if (frame % 4 != 0) continue;
      for (const Zone& zone : zones) {
        const std::string& tag = zone.collider->tag();
        const engine::vec3 centre = zone.collider->bounds().center();
        const float apart = glm::distance(centre, skinnedCentre(*body, zone.flesh));
        auto [it, first] = start.try_emplace(tag, apart, centre);
        if (first) continue;
        // The distance between zone and flesh need not be zero, only steady. The allowance grows
        // with the animal: at a width of 0.6 it is 0.03 + 0.005 = 0.035.
        EXPECT_NEAR(apart, it->second.first, 0.05f * kind.width + 0.005f)
            << kind.id << ": " << tag << " drifts from its flesh in " << clip;
        // Keeps the largest distance from the first sampled centre; a tag not yet in the map
        // starts at zero.
        moved[tag] = std::max(moved[tag], glm::distance(centre, it->second.second));
      }
    }
    if (std::string(clip) == "Idle") {
      // Guards the drift check: a body that stood still would keep its distances perfectly.
      EXPECT_GT(moved["Head"], 0.01f * kind.width) << kind.id << ": the head never moves";
    }
  }
}

// Called while the tests are being registered, before any fixture or engine exists, so GameData
// has to load without them.
std::vector<std::string> rosterIds() {
  std::vector<std::string> ids;
  for (const AnimalKind& kind : GameData::get().animals) ids.push_back(kind.id);
  return ids;
}

// The id becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so roster ids must keep to that.
INSTANTIATE_TEST_SUITE_P(Roster, AnimalBuilderTest, ::testing::ValuesIn(rosterIds()),
                         [](const auto& param) { return param.param; });

TEST(GameDataTest, EveryLevelNamesAKnownAnimalAndCanSeatIt) {
  const GameData& data = GameData::get();
  ASSERT_EQ(data.levels.size(), 40u);
  ASSERT_EQ(data.layouts.size(), 20u);
  for (const LevelEntry& level : data.levels) {
    EXPECT_NO_THROW(data.animal(level.animal)) << level.index;
    EXPECT_EQ(level.kills, level.TargetCount) << "every spawned animal must be hunted";
    // Levels pair up 20 apart, so 5 goes with 25 and 25 with 5, and both must use the same layout.
    const LevelEntry& twin = data.level(level.index < 20 ? level.index + 20 : level.index - 20);
    EXPECT_EQ(level.layout, twin.layout);
    // Compares from the second half's side only, so each pair is checked once. Level 20, the twin
    // of 0, is not compared.
    if (level.index >= 21) {
      EXPECT_LT(level.TimeCount, twin.TimeCount) << "the second mode is the harder one";
    }
  }
}

}  // namespace
}  // namespace game
