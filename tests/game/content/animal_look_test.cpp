#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/AnimalBuilder.h"
#include "content/CoatPattern.h"
#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"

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

  // The colours of a drawn part's vertices; empty when the part is missing or undrawn.
  static std::vector<engine::Color> colorsOf(engine::GameObject& root, const std::string& part) {
    for (auto* renderer : root.getComponentsInChildren<engine::MeshRenderer>(true)) {
      if (renderer->gameObject()->name() == part && renderer->mesh()) {
        return renderer->mesh()->colors();
      }
    }
    return {};
  }

  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
};

bool hasPart(engine::GameObject& root, const std::string& part) {
  for (auto* renderer : root.getComponentsInChildren<engine::MeshRenderer>(true)) {
    if (renderer->gameObject()->name() == part) return true;
  }
  return false;
}

// What a hunter knows each kind by is drawn.
TEST_F(AnimalLookTest, EachKindHasTheFeaturesItIsKnownBy) {
  const struct {
    const char* kind;
    std::vector<std::string> parts;
  } cases[] = {
      {"lion", {"Mane", "ManeChest", "TailTuft"}},
      {"elephant", {"Trunk", "TuskL", "TuskR", "EarFlapL", "EarFlapR"}},
      {"rhinoceros", {"Horn", "HornBack"}},
      {"king_cobra", {"Hood", "Neck", "Coil0", "Coil23"}},
      {"parasaurolophus", {"Crest", "Tail"}},
      {"dilophosaurus", {"CrestL", "CrestR", "Tail"}},
      {"gazelle", {"HornL", "HornR"}},
      {"rabbit", {"EarL", "EarR"}},
  };
  for (const auto& c : cases) {
    engine::GameObject* animal = build(c.kind);
    for (const std::string& part : c.parts)
      EXPECT_TRUE(hasPart(*animal, part)) << c.kind << ": " << part;
  }
  EXPECT_FALSE(hasPart(*build("bear"), "Mane"));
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
    const std::vector<engine::Color> body = colorsOf(*build(c.kind), "Body");
    ASSERT_FALSE(body.empty()) << c.kind;
    int accent = 0;
    for (const engine::Color& color : body) {
      if (glm::distance(glm::vec3(color), kind.accent) < 1e-4f) ++accent;
    }
    const float share = float(accent) / float(body.size());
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
