/*
 * Checks how colliders and bodies enter and leave the physics world, and what the world then
 * reports about them. Components join when they become active and leave when disabled, destroyed
 * or dropped by a scene change; the tests follow this through counts, the collider list, rays and
 * overlap queries. Tests on the shared fixture already have a world, because the fixture asks for
 * one while it is being built. The first two tests make their own Engine instead.
 */
#include "core/object.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsTest;

TEST(PhysicsWorld, JoinsTheEngineOnFirstUse) {
  Engine engine;
  // The fixture would have created the world already, so a bare Engine is needed to see that none
  // exists yet.
  EXPECT_EQ(engine.system<PhysicsWorld>(), nullptr);
  engine.createObject("rock")->addComponent<SphereCollider>();
  PhysicsWorld* world = engine.system<PhysicsWorld>();
  ASSERT_NE(world, nullptr) << "the first collider added it";
  EXPECT_EQ(&PhysicsWorld::of(engine), world);
  EXPECT_EQ(world->colliderCount(), 1u);
}

TEST(PhysicsWorld, EngineTeardownWithLiveCollidersAndBodiesIsClean) {
  // Counted before the inner block, whose end destroys the engine with its objects still alive. An
  // equal count afterwards means that nothing was left behind.
  const std::size_t live = ObjectTable::liveCount();
  {
    Engine engine;
    engine.createObject("ground")->addComponent<BoxCollider>()->setSize(vec3(10, 1, 10));
    GameObject* falling = engine.createObject("falling");
    falling->transform()->setPosition(vec3(0, 3, 0));
    falling->addComponent<SphereCollider>();
    falling->addComponent<Rigidbody>();
    engine.createObject("walker")->addComponent<CharacterController>();
    auto* zone = engine.createObject("zone")->addComponent<BoxCollider>();
    zone->setTrigger(true);
    // Running some frames first means teardown happens with a body that has been simulated, not
    // just created.
    engine.runFrames(10);
  }
  EXPECT_EQ(ObjectTable::liveCount(), live);
}

TEST_F(PhysicsWorldTest, SceneChangeLeavesOnlyKeptColliders) {
  engine.scenes().addScene("Hunt", [](Engine& e) {
    e.createObject("tree")->addComponent<BoxCollider>()->setSize(vec3(1, 10, 1));
    GameObject* shell = e.createObject("shell");
    shell->transform()->setPosition(vec3(5, 5, 0));
    shell->addComponent<BoxCollider>();
    shell->addComponent<Rigidbody>();
    auto* zone = e.createObject("fail zone")->addComponent<BoxCollider>();
    zone->setSize(vec3(50.0f));
    zone->setTrigger(true);
  });
  engine.scenes().addScene("Menu", [](Engine&) {});
  ASSERT_TRUE(engine.scenes().load("Hunt"));
  engine.runFrame();
  GameObject* player = object("player", vec3(0, 0, -5));
  player->addComponent<CharacterController>();
  // The player is made after the scene has loaded and marked as kept, so it should be the one
  // object to outlive the change to the empty Menu scene.
  engine.keepOnSceneChange(player);
  engine.runFrames(5);
  // Tree, shell, zone and player: triggers count as colliders here, although rays and overlap
  // queries pass over them.
  EXPECT_EQ(world.colliderCount(), 4u);
  EXPECT_EQ(world.rigidbodyCount(), 1u);
  ASSERT_TRUE(world.raycast(vec3(0, 0, -20), vec3(0, 0, 1)));

  ASSERT_TRUE(engine.scenes().load("Menu"));
  engine.runFrame();
  EXPECT_EQ(world.colliderCount(), 1u);
  EXPECT_EQ(world.rigidbodyCount(), 0u);
  // The list is compared as a whole, so a stale pointer to a collider of the old scene would show
  // up.
  EXPECT_EQ(world.colliders(), (std::vector<Collider*>{player->getComponent<Collider>()}));
  auto hit = world.raycast(vec3(0, 0, -20), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), player) << "only the kept player is left to strike";
  EXPECT_TRUE(world.overlapBounds(Bounds::fromCenterExtents(vec3(0.0f), vec3(30.0f))).size() == 1);
  engine.runFrames(3);
}

TEST_F(PhysicsWorldTest, ListsItsCollidersInTheOrderTheyJoined) {
  BoxCollider* a = box("a", vec3(0.0f), vec3(1.0f));
  SphereCollider* b = sphere("b", vec3(3.0f), 1.0f);
  BoxCollider* c = box("c", vec3(6.0f), vec3(1.0f));
  // Disabling takes the collider out and enabling adds it again at the end, so `a` moves from
  // first place to last.
  a->setEnabled(false);
  a->setEnabled(true);
  EXPECT_EQ(world.colliders(), (std::vector<Collider*>{b, c, a}));
  b->setEnabled(false);
  EXPECT_EQ(world.colliders(), (std::vector<Collider*>{c, a}));
  EXPECT_EQ(world.colliderCount(), 2u);
}

TEST_F(PhysicsWorldTest, OverlapBoundsFindsSolidCollidersByLayer) {
  box("prop", vec3(0.0f), vec3(1.0f), 9);
  box("animal", vec3(2, 0, 0), vec3(1.0f), 10);
  box("zone", vec3(0.0f), vec3(10.0f), 2)->setTrigger(true);
  box("far", vec3(50, 0, 0), vec3(1.0f), 9);
  // The area covers x from -1 to 3, which takes in the prop and the animal but not the box at x =
  // 50.
  const Bounds area = Bounds::fromCenterExtents(vec3(1, 0, 0), vec3(2.0f));
  EXPECT_EQ(world.overlapBounds(area).size(), 2u) << "triggers are not reported";
  const auto props = world.overlapBounds(area, layerBit(9));
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0]->name(), "prop");
}

TEST_F(PhysicsWorldTest, BoundsAreWorldBoxesOfEachShape) {
  struct Case {
    const char* name;
    Collider* collider;
    vec3 min;
    vec3 max;
  };
  BoxCollider* turned = box("turned", vec3(10, 0, 0), vec3(2, 2, 4));
  // A quarter turn about y swaps the 2 m and 4 m sides, so the box now reaches 2 m each way along
  // x, from 8 to 12.
  turned->transform()->setEulerAngles(vec3(0, 90, 0));
  GameObject* scaled = object("scaled", vec3(0, 5, 0));
  scaled->transform()->setLocalScale(vec3(2.0f));
  auto* ball = scaled->addComponent<SphereCollider>();
  ball->setRadius(0.5f);
  // The object's scale applies to the offset as well as the radius: the middle is at 5 + 1 * 2 = 7
  // and the radius is 1, giving y from 6 to 8.
  ball->setCenter(vec3(0, 1, 0));
  auto* log = object("log", vec3(0, 0, 20))->addComponent<CapsuleCollider>();
  log->setDirection(2);
  // The height includes the round ends, so the capsule reaches 3 m either way from z = 20.
  log->setHeight(6.0f);
  log->setRadius(1.0f);
  auto* mesh = object("mesh", vec3(-5, 0, 0))->addComponent<MeshCollider>();
  mesh->setMesh({vec3(0, 0, 0), vec3(2, 0, 0), vec3(0, 3, 1)}, {0, 1, 2});
  const Case cases[] = {
      {"box turned a quarter", turned, vec3(8, -1, -1), vec3(12, 1, 1)},
      {"sphere scaled and offset", ball, vec3(-1, 6, -1), vec3(1, 8, 1)},
      {"capsule along z", log, vec3(-1, -1, 17), vec3(1, 1, 23)},
      {"mesh", mesh, vec3(-5, 0, 0), vec3(-3, 3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bounds bounds = c.collider->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(bounds.min()[axis], c.min[axis], 1e-4f);
      EXPECT_NEAR(bounds.max()[axis], c.max[axis], 1e-4f);
    }
  }
}

TEST_F(PhysicsWorldTest, TemplatesStayOutOfTheWorldAndTheirCopiesJoinIt) {
  GameObject* original = engine.createObject("deer");
  // Must come before the collider is added; otherwise the collider would join the world at once
  // and the count below would not be zero.
  original->setActive(false);
  original->addComponent<BoxCollider>();
  EXPECT_EQ(world.colliderCount(), 0u);
  // The copy takes part in the world straight away even though its original is inactive.
  GameObject* copy = engine.instantiate(*original, vec3(0, 0, 10), quat(1, 0, 0, 0));
  EXPECT_EQ(world.colliderCount(), 1u);
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), copy);
}

TEST_F(PhysicsWorldTest, GravityCanBeChanged) {
  BoxCollider* shape = box("stone", vec3(0.0f), vec3(1.0f));
  auto* body = shape->gameObject()->addComponent<Rigidbody>();
  world.setGravity(vec3(0, 0, -2));
  EXPECT_EQ(world.gravity(), vec3(0, 0, -2));
  // 60 frames of one 1/60 s step make one second, so a pull of 2 m/s² gives a speed of 2 m/s.
  engine.runFrames(60);
  EXPECT_NEAR(body->velocity().z, -2.0f, 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
