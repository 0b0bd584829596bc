#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/AnimalBuilder.h"
#include "content/BodyMesh.h"
#include "content/BodyPlan.h"
#include "content/CoatPattern.h"
#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "render/mesh.h"
#include "render/skinned_mesh_renderer.h"

namespace game {
namespace {

class AnimalLookTest : public ::testing::Test {
 protected:
  AnimalLookTest() { engine::StaticReset::resetAll(); }

  engine::GameObject* build(const std::string& id) {
    engine::GameObject* root = engine_.createObject(id);
    AnimalBuilder::buildModel(engine_, GameData::get().animal(id), *root, false);
    return root;
  }

  static const engine::SkinnedMeshRenderer* bodyOf(engine::GameObject& root) {
    return root.getComponentInChildren<engine::SkinnedMeshRenderer>(true);
  }

  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
};

// Vertices of `mesh` on the surface of the plan's pieces drawing `feature`: a feature that
// is buried in the body, or missing, has none.
int verticesShowing(const engine::Mesh& mesh, const BodyPlan& plan, const std::string& feature,
                    float tolerance) {
  int count = 0;
  for (const glm::vec3& v : mesh.vertices()) {
    for (const FleshShape& shape : plan.flesh) {
      if (shape.feature == feature && std::abs(BodyMesh::distanceTo(shape, v)) < tolerance) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// Every kind's model carries the bones of its plan, each moving some of the body, and shows
// the features it is known by; its far mesh is lighter than its near one.
TEST_F(AnimalLookTest, EveryKindCarriesItsPlansBonesAndShowsItsFeatures) {
  for (const AnimalKind& kind : GameData::get().animals) {
    engine::GameObject* root = build(kind.id);
    const engine::SkinnedMeshRenderer* body = bodyOf(*root);
    ASSERT_NE(body, nullptr) << kind.id;
    ASSERT_NE(body->mesh(), nullptr) << kind.id;
    ASSERT_NE(body->farMesh(), nullptr) << kind.id;
    EXPECT_EQ(body->mesh()->validate(), std::nullopt) << kind.id;
    EXPECT_LT(body->farMesh()->triangleCount() * 3, body->mesh()->triangleCount()) << kind.id;
    EXPECT_GT(body->farMesh()->triangleCount(), 300u) << kind.id;

    std::vector<float> weightOn(body->bones().size(), 0.0f);
    for (const engine::BoneWeight& w : body->mesh()->boneWeights()) {
      for (int k = 0; k < 4; ++k) weightOn[std::size_t(w.bones[k])] += w.weights[k];
    }
    for (const std::string& bone : BodyPlan::bonesOf(kind.plan)) {
      const engine::Transform* found = root->transform()->find(bone);
      ASSERT_NE(found, nullptr) << kind.id << ": no bone " << bone;
      std::size_t index = body->bones().size();
      for (std::size_t i = 0; i < body->bones().size(); ++i) {
        if (body->bones()[i].get() == found) index = i;
      }
      ASSERT_LT(index, body->bones().size()) << kind.id << ": " << bone << " bends nothing";
      EXPECT_GT(weightOn[index], 5.0f) << kind.id << ": " << bone << " moves no flesh";
    }

    const BodyPlan& plan = BodyPlan::of(kind);
    // The near mesh's grid cell: its vertices lie about a cell apart.
    const glm::vec3 size = body->mesh()->bounds().size();
    const float cell = std::sqrt((size.x * size.y + size.y * size.z + size.z * size.x) * 2.0f /
                                 float(body->mesh()->triangleCount()));
    for (const std::string& feature : plan.features) {
      if (feature == "stripes" || feature == "spots") continue;  // the coat's, tested below
      EXPECT_GE(verticesShowing(*body->mesh(), plan, feature, cell * 0.6f), 8)
          << kind.id << ": " << feature << " is not seen";
    }
  }
}

// What a hunter knows each kind by is part of its plan.
TEST_F(AnimalLookTest, AKindsMeshesAreSharedWhileHeldAndItsNearOneLetGoOnceOtherKindsFollow) {
  const std::vector<AnimalKind>& kinds = GameData::get().animals;
  ASSERT_GE(kinds.size(), 6u);
  engine::GameObject* first = build(kinds[0].id);
  // The big near mesh waits for a drawn frame (or anything else) to ask for it.
  EXPECT_FALSE(bodyOf(*first)->meshMade());
  std::shared_ptr<engine::Mesh> nearMesh = bodyOf(*first)->mesh();
  ASSERT_TRUE(nearMesh);
  const std::weak_ptr<engine::Mesh> near = nearMesh, far = bodyOf(*first)->farMesh();
  // Other kinds come and go, drawn (levels of other animals), while the first animal stands.
  const auto comeAndGo = [&] {
    for (std::size_t i = 1; i < 6; ++i) {
      engine::GameObject* other = build(kinds[i].id);
      EXPECT_TRUE(bodyOf(*other)->mesh());
      engine_.destroy(other);
      engine_.runFrame();
    }
  };
  comeAndGo();
  engine::GameObject* second = build(kinds[0].id);
  EXPECT_EQ(bodyOf(*second)->mesh(), nearMesh) << "one mesh for the animals of a kind";
  EXPECT_EQ(bodyOf(*second)->farMesh(), far.lock());

  // Once no animal of the kind is left and other kinds have followed, its near mesh is freed.
  engine_.destroy(first);
  engine_.destroy(second);
  engine_.runFrame();
  comeAndGo();
  EXPECT_EQ(near.use_count(), 1) << "held by this test alone";
  EXPECT_FALSE(far.expired()) << "the small far mesh of every kind is kept";

  // Made again, the kind's body is the same as the first time.
  const std::vector<glm::vec3> vertices = nearMesh->vertices();
  const std::vector<std::uint32_t> indices = nearMesh->indices();
  nearMesh.reset();
  ASSERT_TRUE(near.expired());
  const engine::SkinnedMeshRenderer* again = bodyOf(*build(kinds[0].id));
  EXPECT_EQ(again->mesh()->vertices(), vertices);
  EXPECT_EQ(again->mesh()->indices(), indices);
}

TEST_F(AnimalLookTest, EachKindHasTheFeaturesItIsKnownBy) {
  const struct {
    const char* kind;
    std::vector<std::string> features;
  } cases[] = {
      {"lion", {"mane", "tuft"}},
      {"elephant", {"trunk", "tusks", "ears"}},
      {"rhinoceros", {"horn"}},
      {"king_cobra", {"hood"}},
      {"parasaurolophus", {"crest", "bill"}},
      {"dilophosaurus", {"crest"}},
      {"carnotaurus", {"horns"}},
      {"gazelle", {"horns"}},
      {"rabbit", {"ears"}},
      {"bear", {"hump"}},
      {"gorilla", {"saddle"}},
      {"zebra", {"brush", "tuft", "stripes"}},
  };
  for (const auto& c : cases) {
    const BodyPlan& plan = BodyPlan::of(GameData::get().animal(c.kind));
    for (const std::string& feature : c.features)
      EXPECT_TRUE(plan.has(feature)) << c.kind << ": " << feature;
  }
  EXPECT_FALSE(BodyPlan::of(GameData::get().animal("bear")).has("mane"));
  // Kinds of one plan are told apart by their form.
  EXPECT_NE(BodyPlan::of(GameData::get().animal("wolf")).form,
            BodyPlan::of(GameData::get().animal("lion")).form);
  EXPECT_NE(BodyPlan::of(GameData::get().animal("raptor")).form,
            BodyPlan::of(GameData::get().animal("parasaurolophus")).form);
}

// Stripes and spots are painted from the kind's two colours; a plain coat has none.
TEST_F(AnimalLookTest, PatternedCoatsCarryTheirAccentColourAndPlainOnesDoNot) {
  const struct {
    const char* kind;
    bool patterned;
  } cases[] = {{"tiger", true},       {"zebra", true}, {"cheetah", true},
               {"white_tiger", true}, {"bear", false}, {"wolf", false}};
  for (const auto& c : cases) {
    const AnimalKind& kind = GameData::get().animal(c.kind);
    const engine::SkinnedMeshRenderer* body = bodyOf(*build(c.kind));
    ASSERT_NE(body, nullptr) << c.kind;
    const std::vector<engine::Color>& colors = body->mesh()->colors();
    ASSERT_FALSE(colors.empty()) << c.kind;
    int accent = 0;
    for (const engine::Color& color : colors) {
      if (glm::distance(glm::vec3(color), kind.accent) < 1e-4f) ++accent;
    }
    const float share = float(accent) / float(colors.size());
    if (c.patterned) {
      EXPECT_GT(share, 0.08f) << c.kind << ": too little pattern to see";
      EXPECT_LT(share, 0.7f) << c.kind << ": the pattern hides the coat";
    } else {
      EXPECT_EQ(accent, 0) << c.kind;
    }
  }
}

// Stripes run across the body: walking along the flank meets coat and stripe in turn.
TEST_F(AnimalLookTest, StripesAlternateAlongTheBody) {
  const AnimalKind& tiger = GameData::get().animal("tiger");
  int changes = 0;
  bool last = false;
  for (int i = 0; i <= 60; ++i) {
    const glm::vec3 flank{tiger.width * 0.5f, tiger.height * 0.8f,
                          -tiger.length * 0.4f + tiger.length * 0.8f * float(i) / 60.0f};
    const bool stripe = glm::distance(CoatPattern::colorAt(tiger, flank), tiger.accent) < 1e-4f;
    if (i > 0 && stripe != last) ++changes;
    last = stripe;
  }
  EXPECT_GE(changes, 4) << "no stripes along the flank";
}

}  // namespace
}  // namespace game
