/*
 * Puts colliders into small worlds, bakes a navigation mesh from them and asks that mesh where the
 * ground is walkable, so what was collected shows only through its effect. The first three tests
 * call rebuild themselves, and only once their last object is in place, since the mesh reflects
 * the scene as it stood then. The last one loads a scene, waits for the mesh built with it and
 * walks an agent across.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/engine.h"
#include "nav/detail/nav_scene_collector.h"
#include "nav/nav_mesh_agent.h"
#include "nav/nav_system.h"
#include "nav_fixture.h"
#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/rigidbody.h"
#include "physics/sphere_collider.h"
#include "physics/terrain_collider.h"

namespace engine {
namespace {

using testing::buildField;
using testing::kBoxHalf;
using testing::overBox;

// Puts a box collider at `at` on a new object and lets `dress` add to that object.
template <class Dress>
void addBox(Engine& engine, glm::vec3 at, Dress dress) {
  GameObject* object = engine.createObject("thing");
  object->transform()->setPosition(at);
  object->addComponent<BoxCollider>()->setSize({2, 2, 2});
  // Runs last, so that the callback finds the collider already on the object.
  dress(*object);
}

TEST(NavSceneCollector, TerrainAndABoxGiveAPathRoundTheBox) {
  Engine engine;
  auto& nav = engine.addSystem<NavSystem>(engine);
  buildField(engine);
  ASSERT_TRUE(nav.rebuild());
  const NavPath path = nav.mesh()->findPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  // The ends are 16 apart in a straight line, so a length above 16.5 shows that the path bends
  // round the box at the origin.
  EXPECT_GT(path.length(), 16.5f);
  for (glm::vec3 corner : path.corners) EXPECT_FALSE(overBox(corner, 0.2f));
  EXPECT_FALSE(nav.mesh()->nearestPoint({0, 0, 0}, {0.5f, 4, 0.5f}));
}

TEST(NavSceneCollector, TriggersMovingThingsAndAgentsDoNotBlockTheWay) {
  Engine engine;
  auto& nav = engine.addSystem<NavSystem>(engine);
  buildField(engine);
  const std::vector<glm::vec3> spots{{-8, 1, 8}, {0, 1, 8}, {8, 1, 8}, {-8, 1, -8}, {8, 1, -8}};
  addBox(engine, spots[0], [](GameObject& o) { o.getComponent<BoxCollider>()->setTrigger(true); });
  addBox(engine, spots[1], [](GameObject& o) { o.addComponent<Rigidbody>(); });
  addBox(engine, spots[2], [](GameObject& o) {
    auto* body = o.addComponent<Rigidbody>();
    body->setKinematic(true);
  });
  // An animal's hit box, on a child of the object that carries the agent.
  addBox(engine, spots[3], [&](GameObject& o) {
    GameObject* animal = engine.createObject("deer");
    animal->transform()->setPosition(spots[3]);
    animal->addComponent<NavMeshAgent>();
    o.transform()->setParent(animal->transform());
  });
  addBox(engine, spots[4], [](GameObject& o) { o.setActive(false); });
  ASSERT_TRUE(nav.rebuild());
  for (glm::vec3 spot : spots) {
    // Each box reaches 1 out from its spot, so a search of 0.2 sideways stays inside its
    // footprint; a hit means the box cut no hole.
    EXPECT_TRUE(nav.mesh()->nearestPoint(spot, {0.2f, 2, 0.2f})) << spot.x << ", " << spot.z;
  }
}

TEST(NavSceneCollector, FixedShapesOfEveryKindBlockTheirGround) {
  Engine engine;
  auto& nav = engine.addSystem<NavSystem>(engine);
  buildField(engine);
  GameObject* ball = engine.createObject("ball");
  ball->transform()->setPosition({-8, 1, 8});
  ball->addComponent<SphereCollider>()->setRadius(1.5f);
  GameObject* log = engine.createObject("log");
  log->transform()->setPosition({8, 0.5f, 8});
  auto* capsule = log->addComponent<CapsuleCollider>();
  capsule->setRadius(0.5f);
  capsule->setHeight(5.0f);
  // Direction 0 lays the capsule along x: with height 5 it spans x from 5.5 to 10.5, so the probe
  // at x = 10 is under it. Standing upright it would cover just 7.5 to 8.5.
  capsule->setDirection(0);
  ASSERT_TRUE(nav.rebuild());
  EXPECT_FALSE(nav.mesh()->nearestPoint({-8, 0, 8}, {0.5f, 4, 0.5f})) << "under the ball";
  EXPECT_FALSE(nav.mesh()->nearestPoint({10, 0, 8}, {0.2f, 4, 0.2f})) << "under the log's end";
  EXPECT_TRUE(nav.mesh()->nearestPoint({8, 0, 5}, {0.2f, 4, 0.2f})) << "beside the log";
}

TEST(NavSceneCollector, TheSceneIsBuiltWithItsMeshAndAgentsStandOnTheTerrain) {
  Engine engine;
  auto& nav = engine.addSystem<NavSystem>(engine);
  constexpr float kSlope = 0.2f;
  engine.scenes().addScene("hill", [](Engine& e) {
    buildField(e, kSlope);
    GameObject* deer = e.createObject("deer");
    deer->transform()->setPosition({-8, 1, 8});
    deer->addComponent<NavMeshAgent>();
  });
  engine.scenes().load("hill");
  engine.runFrame();
  // The mesh is built off the frame; the next frame after it is done takes it up.
  nav.waitForMesh();
  ASSERT_NE(nav.mesh(), nullptr) << "built right after the scene";
  auto* agent = engine.findObjectOfType<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->setDestination({8, 4, 8}));
  auto* terrain = engine.findObjectOfType<TerrainCollider>();
  float worst = 0.0f;
  // The cap of 600 frames ends the loop for an agent that gets stuck, and the arrival check below
  // then fails.
  for (int frame = 0; frame < 600 && !agent->hasArrived(); ++frame) {
    engine.runFrame();
    const glm::vec3 at = agent->transform()->position();
    // Keeps the largest gap of the whole walk, so a single frame of floating or sinking fails the
    // test even if the agent ends at the right height.
    worst = std::max(worst, std::abs(at.y - terrain->heightAt(at.x, at.z)));
  }
  EXPECT_TRUE(agent->hasArrived());
  EXPECT_LT(worst, 1e-4f) << "feet on the terrain, not on the mesh's approximation";
}

}  // namespace
}  // namespace engine
