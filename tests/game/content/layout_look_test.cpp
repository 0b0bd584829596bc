/*
 * Builds whole layouts from the game data through LayoutBuilder and inspects the resulting objects
 * for the traits a player would see: tree shape, ground colour and grass. The tests find parts by
 * object name, such as "Props", "Crown" or "GrassTuft", so those names are part of what the
 * builder must keep. The fixture's build() hands back both the root object and the plan behind it,
 * which lets a test compare placed objects with planned positions.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LayoutBuilder.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "physics/box_collider.h"
#include "physics/collider.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"
#include "state/LevelIndex.h"

namespace game {
namespace {

// Layouts built as a level builds them, looked at for what makes each read as its name.
class LayoutLookTest : public ::testing::Test {
 protected:
  LayoutLookTest() { engine::StaticReset::resetAll(); }

  // Fills `plan` as well as returning the root object. An unknown name records a failure and
  // returns null with `plan` untouched, so callers assert on the result before using either.
  engine::GameObject* build(const std::string& name, LayoutPlan& plan) {
    const GameData& data = GameData::get();
    for (int i = 0; i < LevelIndex::kLayoutCount; ++i) {
      const LayoutEntry& layout = data.layout(i);
      if (layout.name != name) continue;
      plan = LayoutBuilder::plan(layout, data.groundSize, data.groundResolution);
      return LayoutBuilder::build(engine_, layout, plan, nullptr);
    }
    ADD_FAILURE() << "no layout " << name;
    return nullptr;
  }

  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
};

// The mean colour of the drawn ground.
glm::vec3 groundColour(engine::GameObject& layout) {
  glm::vec3 sum(0.0f);
  std::size_t count = 0;
  for (auto* renderer : layout.getComponentsInChildren<engine::MeshRenderer>(true)) {
    // Colours are summed over the vertices of every matching mesh, so a mesh with more vertices
    // weighs more in the mean.
    if (renderer->gameObject()->name() != "Terrain" || !renderer->mesh()) continue;
    for (const engine::Color& c : renderer->mesh()->colors()) sum += glm::vec3(c);
    count += renderer->mesh()->colors().size();
  }
  // With no coloured vertices the result is black instead of a division by zero.
  return count ? sum / float(count) : sum;
}

TEST_F(LayoutLookTest, TreesAndGroundFollowTheLayoutsLook) {
  const struct {
    const char* layout;
    bool acacia;
    bool yellowGround;
  } cases[] = {{"Savanna", true, true}, {"Meadow", false, false}, {"Dark Forest", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    LayoutPlan plan;
    engine::GameObject* layout = build(c.layout, plan);
    ASSERT_NE(layout, nullptr);
    int trees = 0;
    int flatTopped = 0;
    for (engine::Transform* prop : layout->transform()->find("Props")->children()) {
      if (prop->gameObject()->name() != "Tree") continue;
      ++trees;
      engine::Transform* crown = prop->find("Crown");
      ASSERT_NE(crown, nullptr);
      // A box collider on the crown is what counts as flat-topped; a layout must have it on all
      // its trees or on none.
      if (crown->gameObject()->getComponent<engine::BoxCollider>()) ++flatTopped;
    }
    // Without this check a layout with no trees would pass the next line as 0 == 0.
    ASSERT_GT(trees, 0);
    EXPECT_EQ(flatTopped, c.acacia ? trees : 0);
    const glm::vec3 ground = groundColour(*layout);
    // Yellow means red above nine tenths of green: 0.50 red with 0.50 green passes (0.50 > 0.45),
    // 0.30 red does not.
    EXPECT_EQ(ground.r > ground.g * 0.9f, c.yellowGround) << ground.r << " " << ground.g;
  }
}

// Grass tufts stand around the start, drawn only: nothing a bullet or a foot meets.
TEST_F(LayoutLookTest, GrassTuftsGrowNearThePlayerWithoutColliders) {
  LayoutPlan plan;
  engine::GameObject* layout = build("Meadow", plan);
  ASSERT_NE(layout, nullptr);
  int tufts = 0;
  for (engine::Transform* prop : layout->transform()->find("Props")->children()) {
    if (prop->gameObject()->name() != "GrassTuft") continue;
    ++tufts;
    const glm::vec3 at = prop->position();
    // Measured on the ground plane only, so the height of the terrain does not count.
    EXPECT_LT(
        glm::distance(glm::vec2(at.x, at.z), glm::vec2(plan.startPosition.x, plan.startPosition.z)),
        41.0f);
    EXPECT_TRUE(prop->gameObject()->getComponentsInChildren<engine::Collider>(true).empty());
  }
  EXPECT_GT(tufts, 50);
}

}  // namespace
}  // namespace game
