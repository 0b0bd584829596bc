#include <string>

#include "anim/animation.h"
#include "anim/animator.h"
#include "content/AnimalBuilder.h"
#include "content/BodyPlan.h"
#include "content/GameData.h"
#include "content/WildlifeBuilder.h"
#include "physics/box_collider.h"
#include "shot_fixture.h"

namespace game::testing {
namespace {

// Writes down a bone's local turn in the step after the animation step, where the frame's
// picture is posed; between frames the tests read what the game's steps see.
class DrawnPoseProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(DrawnPoseProbe)
  engine::Ref<engine::Transform> bone;
  engine::quat drawn{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void lateUpdate() override {
    if (bone) drawn = bone->localRotation();
  }
};

// A real animal of the roster, built by the game's builders and struck broadside by a flying
// bullet through its body zone: a hit that leaves it standing makes it flinch, for the
// picture only, and it goes back to what it was doing.
class ZoneFlinchTest : public ShotTest {
 protected:
  static constexpr int kHardy = 100000;

  const AnimalKind& kind = GameData::get().animal("gazelle");
  const BodyPlan& plan = BodyPlan::of(kind);

  engine::GameObject* roaming(float x) {
    engine::GameObject* holder = engine.createObject("Templates");
    const auto bodies = AnimalBuilder::buildDeadBodies(engine, kind, holder->transform());
    engine::GameObject* templ =
        AnimalBuilder::buildTemplate(engine, kind, holder->transform(), bodies);
    return place(*templ, x);
  }
  engine::GameObject* aggressive(float x) {
    engine::GameObject* holder = engine.createObject("Templates");
    const auto bodies = AnimalBuilder::buildDeadBodies(engine, kind, holder->transform());
    engine::GameObject* templ = WildlifeBuilder::buildAggressiveTemplate(
        engine, kind, holder->transform(), bodies, 4.0f, 30.0f);
    return place(*templ, x);
  }
  // A copy 40 m ahead, side on to the shot, too hardy to die of it.
  engine::GameObject* place(engine::GameObject& templ, float x) {
    engine::GameObject* animal =
        engine::instantiate(templ, {x, 0, 40}, engine::eulerToQuat({0, 90, 0}));
    WildlifeBuilder::setHitPoints(*animal, kHardy);
    return animal;
  }
  // Fires along +z at the middle of the animal's body zone.
  void shootBody(engine::GameObject& animal) {
    engine::Transform* torso = animal.transform()->find(plan.torsoBone);
    ASSERT_NE(torso, nullptr);
    const auto* box = torso->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const engine::vec3 centre = box->bounds().center();
    bullet({centre.x, centre.y, 1.0f});
  }
  DrawnPoseProbe* probe(engine::GameObject& animal) {
    auto* made = engine.createObject("probe")->addComponent<DrawnPoseProbe>();
    made->bone = animal.transform()->find(plan.headBone);
    return made;
  }
  static float turnBetween(engine::quat a, engine::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }
};

TEST_F(ZoneFlinchTest, RoamingAnimalFlinchesWhenDrawnOnlyAndGoesBackToIdle) {
  engine::GameObject* struck = roaming(0.0f);
  engine::GameObject* twin = roaming(30.0f);  // out of the bullet's path, never hit
  engine.runFrame();
  DrawnPoseProbe* struckDrawn = probe(*struck);
  DrawnPoseProbe* twinDrawn = probe(*twin);
  auto* clips = struck->getComponent<engine::Animation>();
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->oneShot(), "");

  shootBody(*struck);
  float mostDrawn = 0.0f;
  bool flinched = false;
  for (int frame = 0; frame < 15; ++frame) {
    engine.runFrame();
    flinched = flinched || clips->oneShot() == "Flinch";
    mostDrawn = std::max(mostDrawn, turnBetween(struckDrawn->drawn, twinDrawn->drawn));
    // What the game's steps see between frames: the same head as the twin's, so the zones
    // on it and every shot at them are as they were.
    const engine::Transform* head = struck->transform()->find(plan.headBone);
    const engine::Transform* twinHead = twin->transform()->find(plan.headBone);
    EXPECT_LT(turnBetween(head->localRotation(), twinHead->localRotation()), 1e-3f) << frame;
  }
  EXPECT_LT(struck->getComponent<DamageManager>()->hp, kHardy) << "the shot struck";
  EXPECT_TRUE(flinched);
  EXPECT_GT(mostDrawn, 10.0f) << "the drawn head snaps up";

  runFor(0.6);
  EXPECT_EQ(clips->oneShot(), "");
  EXPECT_TRUE(clips->isPlaying("Idle"));
  EXPECT_LT(turnBetween(struckDrawn->drawn, twinDrawn->drawn), 1e-3f) << "back to the idle";
}

TEST_F(ZoneFlinchTest, ChasingAnimalFlinchesOnItsHitLayerAndKeepsItsGait) {
  engine::GameObject* struck = aggressive(0.0f);
  engine.runFrame();
  auto* animator = struck->getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_EQ(animator->layerCount(), 2u);
  EXPECT_EQ(animator->currentState(1).name, "None");

  shootBody(*struck);
  bool flinched = false;
  for (int frame = 0; frame < 15 && !flinched; ++frame) {
    engine.runFrame();
    flinched =
        animator->currentState(1).name == "Flinch" || animator->nextState(1).name == "Flinch";
  }
  EXPECT_LT(struck->getComponent<DamageManager>()->hp, kHardy) << "the shot struck";
  EXPECT_TRUE(flinched);
  EXPECT_EQ(animator->currentState(0).name, "Idle") << "the gait's layer plays on";

  runFor(0.8);
  EXPECT_EQ(animator->currentState(1).name, "None");
  EXPECT_FALSE(animator->isInTransition(1));
  EXPECT_FALSE(animator->getTrigger("Hit"));
}

TEST_F(ZoneFlinchTest, FatalHitDoesNotFlinch) {
  engine::GameObject* struck = roaming(0.0f);
  engine.runFrame();
  WildlifeBuilder::setHitPoints(*struck, 1);
  auto* clips = struck->getComponent<engine::Animation>();
  ASSERT_NE(clips, nullptr);
  shootBody(*struck);
  for (int frame = 0; frame < 15; ++frame) {
    engine.runFrame();
    EXPECT_EQ(clips->oneShot(), "") << frame;
  }
  EXPECT_TRUE(struck->getComponent<DamageManager>()->isDead);
}

}  // namespace
}  // namespace game::testing
