/*
 * Casts rays into small scenes and checks what they strike: hit distance, point, normal and owner,
 * the choice among several colliders, and how soon a change to a scene shows in later queries. Two
 * tests build a fresh Engine for each of their cases; the others use the fixture's engine and its
 * world. Edits made through a collider, a layer or an active flag are queried straight away,
 * whereas a transform moved or rescaled by hand goes through world.syncTransforms() or
 * engine.runFrame() first. The single-hit and all-hits queries are compared with each other too,
 * since they must agree on the nearest collider.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using RaycastTest = PhysicsTest;

constexpr float kTolerance = 1e-3f;

// Compares component by component with EXPECT, so one bad axis does not hide the other two and the
// calling test carries on.
void expectNear(vec3 actual, vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Raycast, StrikesEachShapeAtItsSurface) {
  // One scene and one ray. `build` fills an empty engine with a single object, and `distance` and
  // `normal` are in world space, whatever the object's own scale or rotation.
  struct Case {
    const char* name;
    std::function<void(Engine&)> build;
    vec3 origin;
    vec3 direction;
    float distance;
    vec3 normal;
  };
  const Case cases[] = {
      {"box",
       [](Engine& e) {
         e.createObject("box")->addComponent<BoxCollider>()->setSize(vec3(2.0f));
         e.find("box")->transform()->setPosition(vec3(0, 0, 10));
       },
       vec3(0.0f), vec3(0, 0, 1), 9.0f, vec3(0, 0, -1)},
      {"box scaled by its object",
       [](Engine& e) {
         GameObject* o = e.createObject("box");
         o->transform()->setPosition(vec3(0, 0, 10));
         // The collider keeps its default 1 m size, so a z scale of 4 puts the near face at 10 - 4
         // / 2 = 8.
         o->transform()->setLocalScale(vec3(2.0f, 1.0f, 4.0f));
         o->addComponent<BoxCollider>();
       },
       vec3(0.0f), vec3(0, 0, 1), 8.0f, vec3(0, 0, -1)},
      {"box turned a quarter about y, hit on its long side",
       [](Engine& e) {
         GameObject* o = e.createObject("box");
         o->transform()->setPosition(vec3(0, 0, 10));
         // The turn brings the 6 m x side onto z, so the face is at 10 - 3 = 7; with the rotation
         // ignored it would be at 9.5.
         o->transform()->setEulerAngles(vec3(0, 90, 0));
         o->addComponent<BoxCollider>()->setSize(vec3(6.0f, 1.0f, 1.0f));
       },
       vec3(0.0f), vec3(0, 0, 1), 7.0f, vec3(0, 0, -1)},
      {"sphere",
       [](Engine& e) {
         GameObject* o = e.createObject("ball");
         o->transform()->setPosition(vec3(0, 0, 10));
         o->addComponent<SphereCollider>()->setRadius(1.0f);
       },
       vec3(0.0f), vec3(0, 0, 1), 9.0f, vec3(0, 0, -1)},
      {"sphere with a centre offset",
       [](Engine& e) {
         GameObject* o = e.createObject("ball");
         o->transform()->setPosition(vec3(0, 0, 10));
         auto* ball = o->addComponent<SphereCollider>();
         ball->setRadius(1.0f);
         // The offset moves the middle to z = 12, less the radius of 1 gives 11.
         ball->setCenter(vec3(0, 0, 2));
       },
       vec3(0.0f), vec3(0, 0, 1), 11.0f, vec3(0, 0, -1)},
      {"capsule along x, hit on its side",
       [](Engine& e) {
         GameObject* o = e.createObject("log");
         o->transform()->setPosition(vec3(0, 0, 10));
         auto* capsule = o->addComponent<CapsuleCollider>();
         // Direction 0 lays the capsule along x. Its straight part reaches 4 / 2 - 0.5 = 1.5 m
         // from the middle, so the ray at x = 1.2 meets the side and not a rounded cap, and the
         // normal points straight back.
         capsule->setDirection(0);
         capsule->setHeight(4.0f);
         capsule->setRadius(0.5f);
       },
       vec3(1.2f, 0, 0), vec3(0, 0, 1), 9.5f, vec3(0, 0, -1)},
      {"upright capsule, hit on its top",
       [](Engine& e) {
         GameObject* o = e.createObject("post");
         o->transform()->setPosition(vec3(0, 0, 10));
         // The height includes both caps, so the top is at y = 2, which is 8 below the ray's
         // origin at y = 10.
         o->addComponent<CapsuleCollider>()->setHeight(4.0f);
       },
       vec3(0, 10, 10), vec3(0, -1, 0), 8.0f, vec3(0, 1, 0)},
      {"triangle mesh, either side",
       [](Engine& e) {
         GameObject* o = e.createObject("wall");
         o->transform()->setPosition(vec3(0, 0, 10));
         // The winding faces +z, away from the ray's origin, yet the expected normal points back
         // at the ray. The ray passes at (0.2, 0.3), clear of the diagonal the two triangles
         // share.
         o->addComponent<MeshCollider>()->setMesh(
             {vec3(-1, -1, 0), vec3(1, -1, 0), vec3(1, 1, 0), vec3(-1, 1, 0)}, {0, 1, 2, 0, 2, 3});
       },
       vec3(0.2f, 0.3f, 0), vec3(0, 0, 1), 10.0f, vec3(0, 0, -1)},
      {"flat terrain",
       [](Engine& e) {
         GameObject* o = e.createObject("ground");
         // A terrain's position is its lowest x and z corner, not its middle, so this one spans
         // -50 to 50 on both axes. Heights count from the object's y, which puts the surface at 2.
         o->transform()->setPosition(vec3(-50, 2, -50));
         auto* ground = o->addComponent<TerrainCollider>();
         ground->setSize(vec2(100.0f));
         ground->setHeights(3, 3, std::vector<float>(9, 0.0f));
       },
       vec3(5, 10, 5), vec3(0, -1, 0), 8.0f, vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    c.build(engine);
    // The direction is deliberately not of unit length: distances must come back in world units,
    // so the first box still reads 9 and not 3.
    auto hit = PhysicsWorld::of(engine).raycast(c.origin, c.direction * 3.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, kTolerance);
    expectNear(hit->point, c.origin + glm::normalize(c.direction) * c.distance);
    expectNear(hit->normal, c.normal);
    // Holds only while each `build` makes exactly one object.
    EXPECT_EQ(hit->gameObject(), engine.objects().front());
  }
}

TEST_F(RaycastTest, StopsAtTheNearestColliderWithinTheDistance) {
  // The farther box is made first, so that returning the first collider created would fail.
  box("far", vec3(0, 0, 20), vec3(2.0f));
  box("near", vec3(0, 0, 10), vec3(2.0f));
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1), 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "near");
  EXPECT_EQ(hit->transform(), engine.find("near")->transform());
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1), 8.9f)) << "the near face is 9 away";
  EXPECT_TRUE(world.raycast(vec3(0.0f), vec3(0, 0, 1), 9.1f));
}

TEST_F(RaycastTest, DegenerateRaysStrikeNothing) {
  box("wall", vec3(0, 0, 10), vec3(2.0f));
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0.0f)));
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1), 0.0f));
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1), -5.0f));
  // NaN compares false with everything, so a plain `distance <= 0` check would let it through; it
  // needs a test of its own.
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1), std::nanf("")));
  // The wall is on layer 0 and in the ray's path, so only the empty mask keeps it from being
  // struck.
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1), 100.0f, 0u));
  EXPECT_TRUE(world.raycastAll(vec3(0.0f), vec3(0.0f)).empty());
}

TEST_F(RaycastTest, EndlessRaysKeepCentimetrePrecisionFarAway) {
  box("far wall", vec3(0, 0, 1500), vec3(2.0f));
  // This box stretches the scene far behind the ray's origin. It must neither be struck nor cost
  // precision on the wall ahead, whose face is at 1500 - 1 = 1499.
  box("other side of the world", vec3(0, 0, -3000), vec3(2.0f));
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1499.0f, 0.01f);
  EXPECT_FALSE(world.raycast(vec3(0, 50, 0), vec3(0, 1, 0))) << "nothing above the world";
}

TEST(Raycast, FindsTheNearestFaceAtAnyDistance) {
  // Near faces on and around the lengths where long rays are split.
  const float faces[] = {0.5f, 15.99f, 16.0f, 16.005f, 79.995f, 80.0f, 336.0f, 1000.0f, 1999.0f};
  for (float face : faces) {
    SCOPED_TRACE(face);
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::of(engine);
    GameObject* wall = engine.createObject("wall");
    // A default box is 1 m deep, so its middle goes half a metre past the wanted face. The second
    // box begins 2 m behind the first one's back and would win if a later stretch of the ray were
    // answered first.
    wall->transform()->setPosition(vec3(0, 0, face + 0.5f));
    wall->addComponent<BoxCollider>();
    GameObject* behind = engine.createObject("behind");
    behind->transform()->setPosition(vec3(0, 0, face + 3.0f));
    behind->addComponent<BoxCollider>();
    auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1), 2000.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), wall);
    // The allowance grows with distance because float spacing does: about 1 mm at the nearest face
    // and 3 mm at 1999.
    EXPECT_NEAR(hit->distance, face, face * 1e-6f + 1e-3f);
    EXPECT_NEAR(hit->point.z, face, face * 1e-6f + 1e-3f);
  }
}

TEST_F(RaycastTest, LayerMasksSelectByTheStruckObjectsLayer) {
  box("rig", vec3(0, 0, 5), vec3(2.0f), 2);
  box("deer", vec3(0, 0, 10), vec3(2.0f), 10);
  struct Case {
    std::uint32_t mask;
    const char* expected;
  };
  const Case cases[] = {
      {kAllLayers, "rig"},  {allLayersExcept(2), "deer"},         {layerBit(10), "deer"},
      {layerBit(2), "rig"}, {layerBit(8) | layerBit(9), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1), 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), c.expected);
  }
  // The mask is checked against the object's present layer, so the nearer rig, skipped by this
  // same mask in the table, is now struck without a frame or a sync in between.
  engine.find("rig")->setLayer(10);
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1), 100.0f, allLayersExcept(2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "rig") << "a layer change counts at once";
}

TEST_F(RaycastTest, PassesThroughTriggers) {
  // The zone spans z = 3 to 7 and lies wholly in front of the tree, so both queries have to cross
  // it.
  box("zone", vec3(0, 0, 5), vec3(4.0f))->setTrigger(true);
  box("tree", vec3(0, 0, 10), vec3(2.0f));
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "tree");
  EXPECT_EQ(world.raycastAll(vec3(0.0f), vec3(0, 0, 1)).size(), 1u);
}

TEST_F(RaycastTest, RayStartingInsideABoxDoesNotStrikeIt) {
  box("around", vec3(0.0f), vec3(4.0f));
  box("beyond", vec3(0, 0, 10), vec3(2.0f));
  auto hit = world.raycast(vec3(0.0f), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "beyond");
}

TEST_F(RaycastTest, DisablingOrDeactivatingTakesAColliderOutAtOnce) {
  BoxCollider* wall = box("wall", vec3(0, 0, 10), vec3(2.0f));
  GameObject* parent = object("parent");
  wall->transform()->setParent(parent->transform());
  ASSERT_TRUE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));

  wall->setEnabled(false);
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
  wall->setEnabled(true);
  EXPECT_TRUE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
  // Only the parent is switched off; the wall's own flags stay as they are. It must still leave
  // the world, which the null world() below confirms, and come back with the parent.
  parent->setActive(false);
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
  EXPECT_EQ(wall->world(), nullptr);
  parent->setActive(true);
  EXPECT_TRUE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, MovedCollidersAreStruckWhereTheyAreAfterASync) {
  BoxCollider* wall = box("wall", vec3(0, 0, 10), vec3(2.0f));
  GameObject* parent = object("parent", vec3(0.0f));
  wall->transform()->setParent(parent->transform());
  engine.runFrame();
  wall->transform()->setPosition(vec3(0, 0, 20));
  // Brings the new position into the world without running a frame; the face is then at 20 - 1 =
  // 19.
  world.syncTransforms();
  ASSERT_TRUE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
  EXPECT_NEAR(world.raycast(vec3(0.0f), vec3(0, 0, 1))->distance, 19.0f, kTolerance);

  // The wall keeps its offset of 20 from the parent, so it ends at z = 30 with its face at 29.
  parent->transform()->setPosition(vec3(0, 0, 10));
  engine.runFrame();
  EXPECT_NEAR(world.raycast(vec3(0.0f), vec3(0, 0, 1))->distance, 29.0f, kTolerance)
      << "a parent's move carries the collider by the next frame";
}

// A walker taking many small steps, each too small to make the world's tree refit it, is
// still struck and found where it is after every step, and no longer where it was.
TEST_F(RaycastTest, AWalkerTakingSmallStepsIsFoundWhereItIsAfterEveryStep) {
  box("ground", vec3(0, -0.5f, 0), vec3(200, 1, 200));
  auto* walker = object("walker")->addComponent<CharacterController>();
  walker->setHeight(2.0f);
  walker->setRadius(0.5f);
  // Lifting the middle by half the height puts the feet at the transform's position, so `at` below
  // is a point on the ground.
  walker->setCenter(vec3(0, 1, 0));
  engine.runFrame();
  for (int step = 0; step < 120; ++step) {
    // The small downward part keeps the walker pressed to the ground while it advances about 3 cm
    // a step.
    walker->move(vec3(0.03f, -0.05f, 0.01f));
    const vec3 at = walker->transform()->position();
    const auto down = world.raycast(at + vec3(0, 5, 0), vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(down) << step;
    ASSERT_EQ(down->collider.get(), walker) << step;
    // 0.7 m behind the axis is outside the 0.5 m radius, so this ray must reach the ground; a
    // walker left at an old place would catch it.
    const auto behind = world.raycast(at + vec3(-0.7f, 5, 0), vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(behind) << step;
    ASSERT_NE(behind->collider.get(), walker) << step;
    // The box covers 0.4 to 0.6 m ahead of the axis, around the walker's front at 0.5. Left four
    // steps behind, 0.12 m, the front would end at 0.38 and be missed.
    const std::vector<Collider*> near =
        world.overlapBounds(Bounds::fromCenterExtents(at + vec3(0.5f, 1, 0), vec3(0.1f)));
    ASSERT_NE(std::find(near.begin(), near.end(), walker), near.end()) << step;
  }
}

TEST_F(RaycastTest, ThroughEverythingListsEachColliderOnceFarthestFirst) {
  // Made out of order, so that neither creation nor tree order gives the answer.
  box("middle", vec3(0, 0, 10), vec3(2.0f));
  box("far", vec3(0, 0, 15), vec3(2.0f));
  box("near", vec3(0, 0, 5), vec3(2.0f));
  // Its face is at 39, past the 30 m reach, while the next box spans x = 4 to 6 and never touches
  // the ray.
  box("beyond reach", vec3(0, 0, 40), vec3(2.0f));
  box("off the line", vec3(5, 0, 8), vec3(2.0f));
  const auto hits = world.raycastAll(vec3(0.0f), vec3(0, 0, 1), 30.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "far");
  EXPECT_EQ(hits[1].gameObject()->name(), "middle");
  EXPECT_EQ(hits[2].gameObject()->name(), "near");
  EXPECT_NEAR(hits[0].distance, 14.0f, kTolerance);
  EXPECT_NEAR(hits[2].distance, 4.0f, kTolerance);
  EXPECT_EQ(hits.back().collider, world.raycast(vec3(0.0f), vec3(0, 0, 1), 30.0f)->collider)
      << "the last entry is the closest hit";

  const auto masked = world.raycastAll(vec3(0.0f), vec3(0, 0, 1), 30.0f, layerBit(3));
  EXPECT_TRUE(masked.empty());
}

TEST_F(RaycastTest, ThroughEverythingReportsTerrainOnceAtItsNearestCrossing) {
  // Waves 1 m high every 20 m: a shallow ray crosses the surface several times.
  terrain(vec3(-100, 0, -100), 200.0f, 201,
          [](float x, float) { return std::sin(x * 3.14159265f / 10.0f); });
  box("rock", vec3(30, 0, 0), vec3(2.0f, 8.0f, 2.0f));
  // At 0.5 m up, the ray first meets the surface where the sine reaches one half, about 1.7 m
  // along. The next rising slope is 20 m further, so the limit of 10 below tells them apart. The
  // rock's face is 89 m away and is listed first.
  const vec3 origin(-60, 0.5f, 0);
  const vec3 direction(1, 0, 0);
  const auto hits = world.raycastAll(origin, direction, 200.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name(), "rock");
  EXPECT_EQ(hits[1].gameObject()->name(), "terrain");
  auto closest = world.raycast(origin, direction, 200.0f);
  ASSERT_TRUE(closest);
  EXPECT_NEAR(hits[1].distance, closest->distance, kTolerance);
  EXPECT_LT(hits[1].distance, 10.0f) << "the first wave, not a later one";
}

TEST_F(RaycastTest, KeptHitReadsEmptyOnceItsColliderIsDestroyed) {
  box("target", vec3(0, 0, 10), vec3(2.0f));
  // The hit is copied out so that it outlives the query and, after the frame below, the collider
  // it refers to.
  RaycastHit hit = *world.raycast(vec3(0.0f), vec3(0, 0, 1));
  engine.destroy(engine.find("target"));
  engine.runFrame();
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, ShapeChangesApplyAtOnce) {
  BoxCollider* wall = box("wall", vec3(0, 0, 10), vec3(2.0f));
  wall->setSize(vec3(6.0f));
  EXPECT_NEAR(world.raycast(vec3(0.0f), vec3(0, 0, 1))->distance, 7.0f, kTolerance);
  wall->setCenter(vec3(0, 0, 1));
  EXPECT_NEAR(world.raycast(vec3(0.0f), vec3(0, 0, 1))->distance, 8.0f, kTolerance);
  wall->setTrigger(true);
  EXPECT_FALSE(world.raycast(vec3(0.0f), vec3(0, 0, 1)));
  wall->setTrigger(false);
  // Scale multiplies both size and centre offset: the middle moves to 10 + 2 = 12 and the half
  // size becomes 6, so the face is at 6. Unlike the setters above, this edit goes through the
  // transform and is synced before the query.
  wall->transform()->setLocalScale(vec3(2.0f));
  world.syncTransforms();
  EXPECT_NEAR(world.raycast(vec3(0.0f), vec3(0, 0, 1))->distance, 10.0f + 2.0f - 6.0f, kTolerance)
      << "a new scale rebuilds the shape";
}

}  // namespace
}  // namespace engine::testing
