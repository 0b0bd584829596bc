#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/AnimalBuilder.h"
#include "content/BodyPlan.h"
#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "physics/terrain_collider.h"
#include "wildlife/FootPlacement.h"

namespace game {
namespace {

// Reads where each foot of an animal is drawn, in the step after the animation step (where
// the frame's picture is posed): the point at the ground below each limb's lower bone.
class FeetProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(FeetProbe)
  std::vector<engine::Ref<engine::Transform>> shins;
  std::vector<engine::vec3> reach;  // from each lower bone down to its foot, at rest
  engine::Ref<engine::TerrainCollider> ground;
  float worst = 0.0f;  // the largest gap between a foot and the ground under it, metres

 protected:
  void lateUpdate() override {
    worst = 0.0f;
    for (std::size_t i = 0; i < shins.size(); ++i) {
      const engine::vec3 foot = shins[i]->transformPoint(reach[i]);
      worst = std::max(worst, std::abs(foot.y - ground->heightAt(foot.x, foot.z)));
    }
  }
};

struct SlopeCase {
  std::string kind;
  float yawDegrees;  // 0 faces up the slope, 90 stands across it
};

// A live animal of the roster standing still on a hillside that rises along +z.
class FootPlacementTest : public ::testing::TestWithParam<SlopeCase> {
 protected:
  static constexpr float kRise = 0.35f;  // metres per metre, about 19 degrees

  FootPlacementTest() { engine::StaticReset::resetAll(); }

  engine::GameObject* standOnSlope(const AnimalKind& kind) {
    engine::GameObject* hill = engine_.createObject("Terrain");
    hill->transform()->setPosition({-100.0f, 0.0f, -100.0f});
    ground_ = hill->addComponent<engine::TerrainCollider>();
    ground_->setSize({200.0f, 200.0f});
    ground_->setHeights(2, 2, {0.0f, 0.0f, 200.0f * kRise, 200.0f * kRise});
    engine::GameObject* holder = engine_.createObject("Templates");
    engine::GameObject* templ =
        AnimalBuilder::buildTemplate(engine_, kind, holder->transform(), {});
    const engine::vec3 at(3.0f, ground_->heightAt(3.0f, 5.0f), 5.0f);
    return engine::instantiate(*templ, at,
                               engine::eulerToQuat({0.0f, GetParam().yawDegrees, 0.0f}));
  }

  FeetProbe* probe(engine::GameObject& animal, const BodyPlan& plan) {
    auto* feet = engine_.createObject("probe")->addComponent<FeetProbe>();
    feet->ground = ground_.get();
    for (const BodyPlan::Limb& limb : plan.limbs) {
      const int lower = limb.lower.empty() ? -1 : plan.boneIndex(limb.lower);
      if (lower < 0) continue;
      feet->shins.emplace_back(animal.transform()->find(limb.lower));
      feet->reach.emplace_back(0.0f, -plan.bones[std::size_t(lower)].joint.y, 0.0f);
    }
    return feet;
  }

  engine::Engine engine_{std::make_unique<engine::FixedClock>()};
  engine::Ref<engine::TerrainCollider> ground_;
};

TEST_P(FootPlacementTest, DrawnFeetMeetTheSlopeAndTheZonesStayLevel) {
  const AnimalKind& kind = GameData::get().animal(GetParam().kind);
  const BodyPlan& plan = BodyPlan::of(kind);
  engine::GameObject* animal = standOnSlope(kind);
  FeetProbe* feet = probe(*animal, plan);
  ASSERT_FALSE(feet->shins.empty());
  auto* placement = animal->getComponent<FootPlacement>();
  ASSERT_NE(placement, nullptr);

  engine_.runFrames(3);
  const float placed = feet->worst;
  EXPECT_LT(placed, 0.05f) << "every foot within 5 cm of the ground under it";
  // Between frames the stance is level again: the game's steps, and the hit zones on the
  // bones, never see the tilt.
  const engine::Transform* stance = animal->transform()->find(AnimalBuilder::kStance);
  ASSERT_NE(stance, nullptr);
  EXPECT_EQ(stance->localRotation(), engine::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(stance->localPosition(), engine::vec3(0.0f));

  placement->setEnabled(false);
  engine_.runFrames(3);
  EXPECT_GT(feet->worst, placed * 2.0f + 0.02f) << "without the placement some feet float or sink";
}

INSTANTIATE_TEST_SUITE_P(Plans, FootPlacementTest,
                         ::testing::Values(SlopeCase{"gazelle", 0.0f},
                                           SlopeCase{"elephant", 180.0f}, SlopeCase{"wolf", 90.0f},
                                           SlopeCase{"gorilla", 0.0f}, SlopeCase{"dinosaur", 90.0f},
                                           SlopeCase{"raptor", 90.0f}),
                         [](const auto& row) {
                           return row.param.kind + "_" + std::to_string(int(row.param.yawDegrees));
                         });

}  // namespace
}  // namespace game
