/*
 * Moves a capsule-shaped walker through small physics scenes and checks where it stops, whether it
 * counts as grounded and which contact flags it gets. A typical test builds ground and obstacles,
 * lets the walker settle with a few moves that only push down, then repeats one fixed step more
 * often than the free way allows. Expected positions follow from the shapes, such as an obstacle's
 * face less the walker's radius of 0.5. Moves act at once, without a frame in between; frames are
 * run only after objects are destroyed, before the next scene or walk.
 */
#include <cmath>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

class CharacterControllerTest : public PhysicsTest {
 public:
  CharacterController* walker(vec3 feet) {
    auto* controller = object("walker", feet)->addComponent<CharacterController>();
    // Height 2 with the centre 1 up puts the capsule's lowest point at the object's origin, so the
    // transform's y is the height of the feet. The lower end is a ball of radius 0.5 whose middle
    // is 0.5 above them.
    controller->setHeight(2.0f);
    controller->setRadius(0.5f);
    controller->setCenter(vec3(0, 1, 0));
    return controller;
  }
  // Moves like a roaming animal: `step` across plus a downward push, `times` times.
  void walk(CharacterController* controller, vec3 step, int times, float fall = -0.05f) {
    for (int i = 0; i < times; ++i) controller->move(step + vec3(0, fall, 0));
  }
  static float feetOf(CharacterController* controller) {
    return controller->transform()->position().y;
  }
};

// Height where a 0.5 m ball standing on the terrain at (x, z) puts the capsule's feet.
float restingFeet(const TerrainCollider* ground, float x, float z) {
  // A ball touching a slope has its middle 0.5 / n.y straight above the surface, and the feet are
  // 0.5 below that middle. On level ground the result is the terrain height; at 30 degrees n.y is
  // 0.866, so the feet hang 0.077 above it.
  const vec3 n = ground->normalAt(x, z);
  return ground->heightAt(x, z) + 0.5f / n.y - 0.5f;
}

TEST_F(CharacterControllerTest, WalksOverRollingHillsStayingOnTheGround) {
  TerrainCollider* ground = terrain(vec3(-100, 0, -100), 200.0f, 201, [](float x, float z) {
    return 3.0f * std::sin(x / 12.0f) * std::cos(z / 15.0f);
  });
  CharacterController* controller = walker(vec3(-60, 6, 3));
  walk(controller, vec3(0.0f), 60, -0.2f);
  ASSERT_TRUE(controller->isGrounded());

  struct Case {
    const char* name;
    vec3 step;
    float fall;
  };
  const Case cases[] = {
      {"east with gravity", vec3(0.1f, 0, 0), -0.05f},
      {"west without any downward push", vec3(-0.1f, 0, 0), 0.0f},
      {"north-east, fast, pressing hard", vec3(0.2f, 0, 0.2f), -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same walker goes on from case to case: 40 m east, 40 m back, then 80 m along both axes,
    // which ends near x = 20, z = 83 and still on the terrain.
    const vec3 start = controller->transform()->position();
    for (int i = 0; i < 400; ++i) {
      controller->move(c.step + vec3(0, c.fall, 0));
      const vec3 at = controller->transform()->position();
      ASSERT_TRUE(controller->isGrounded()) << "move " << i << " at " << at.x << ", " << at.z;
      ASSERT_NEAR(at.y, restingFeet(ground, at.x, at.z), 0.08f) << "move " << i;
    }
    const vec3 travelled = controller->transform()->position() - start;
    EXPECT_NEAR(travelled.x, c.step.x * 400, 0.01f * 400) << "slopes under the limit don't slow it";
    EXPECT_NEAR(travelled.z, c.step.z * 400, 0.01f * 400);
  }
}

TEST_F(CharacterControllerTest, WalksOffALedgeFallsAndLands) {
  flatTerrain(0.0f);
  box("platform", vec3(0, 2.5f, 0), vec3(10, 1, 10));
  CharacterController* controller = walker(vec3(0, 3.2f, 0));
  walk(controller, vec3(0.0f), 5);
  ASSERT_TRUE(controller->isGrounded());
  EXPECT_NEAR(feetOf(controller), 3.0f, 0.03f);

  int movesOnTop = 0;
  while (controller->isGrounded() && movesOnTop < 100) {
    controller->move(vec3(0.1f, -0.05f, 0));
    ++movesOnTop;
  }
  const float edge = controller->transform()->position().x;
  EXPECT_GT(edge, 5.0f) << "it walked to the edge before falling";
  // The rounded underside keeps touching the edge until the middle is up to one radius past it,
  // 5.5; one step of 0.1 and some slack give 5.7.
  EXPECT_LT(edge, 5.7f);
  EXPECT_LT(feetOf(controller), 3.0f) << "the ledge is higher than a step";

  float fall = 0.0f;
  int airborne = 0;
  while (!controller->isGrounded() && airborne < 200) {
    // Gravity at 60 moves a second adds 9.81 / 3600 = 0.0027 m to the drop of each move. Falling 3
    // m takes about 47 moves, well inside the cap of 200.
    fall -= 9.81f / 60.0f / 60.0f;
    controller->move(vec3(0.05f, fall, 0));
    ++airborne;
  }
  EXPECT_GT(airborne, 10);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(feetOf(controller), 0.0f, 0.03f) << "landed on the terrain";
  EXPECT_TRUE(controller->collisionFlags() & kCollidedBelow);
}

TEST_F(CharacterControllerTest, SlidesAlongWalls) {
  flatTerrain(0.0f);
  box("wall", vec3(3, 1.5f, 0), vec3(1, 3, 20));
  CharacterController* controller = walker(vec3(0, 0, 0));
  walk(controller, vec3(0.0f), 3);
  CollisionFlags flags = kCollidedNone;
  // Each call overwrites the flags, so the checks below see the last move alone. The wall's face
  // at 2.5 is met after about 20 moves, and the other 20 must lose their x part but keep all of z,
  // 40 * 0.1 = 4.0.
  for (int i = 0; i < 40; ++i) flags = controller->move(vec3(0.1f, -0.05f, 0.1f));
  const vec3 at = controller->transform()->position();
  EXPECT_NEAR(at.x, 2.5f - 0.5f, 0.03f) << "stopped one radius from the wall";
  EXPECT_NEAR(at.z, 4.0f, 0.05f) << "kept sliding along it";
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_TRUE(flags & kCollidedBelow);
  EXPECT_FALSE(flags & kCollidedAbove);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffsetOnly) {
  struct Case {
    float height;
    bool climbs;
  };
  const Case cases[] = {{0.2f, true}, {0.29f, true}, {0.6f, false}, {1.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // Clears the previous case and runs a frame before building, so that an old step cannot stand
    // in the new walker's way.
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    flatTerrain(0.0f);
    box("step", vec3(3, c.height / 2, 0), vec3(2, c.height, 4));
    CharacterController* controller = walker(vec3(0.0f));
    walk(controller, vec3(0.0f), 3);
    // 40 moves cover 4 m. The step reaches from x = 2 to 4, so a walker that climbs ends with its
    // middle right over the far edge, still held up by it, while a blocked one stays at 1.5.
    walk(controller, vec3(0.1f, 0, 0), 40);
    const vec3 at = controller->transform()->position();
    EXPECT_TRUE(controller->isGrounded());
    if (c.climbs) {
      EXPECT_NEAR(at.x, 4.0f, 0.02f);
      EXPECT_NEAR(at.y, c.height, 0.03f) << "standing on the step";
    } else {
      EXPECT_NEAR(at.x, 2.0f - 0.5f, 0.05f) << "held at the face";
      EXPECT_NEAR(at.y, 0.0f, 0.03f);
    }
  }
}

TEST_F(CharacterControllerTest, TerrainSteeperThanTheSlopeLimitIsNotClimbed) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{25.0f, true}, {40.0f, true}, {55.0f, false}, {70.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    // Rise per metre of x: 0.84 at 40 degrees, 1.43 at 55. The cases pin the limit only to
    // somewhere between these two.
    const float rise = std::tan(glm::radians(c.degrees));
    terrain(vec3(-50, 0, -50), 100.0f, 101,
            [rise](float x, float) { return x > 0.0f ? x * rise : 0.0f; });
    CharacterController* controller = walker(vec3(-3, 0, 0));
    walk(controller, vec3(0.0f), 3);
    walk(controller, vec3(0.1f, 0, 0), 80);
    const vec3 at = controller->transform()->position();
    if (c.climbs) {
      EXPECT_GT(at.x, 4.0f);
      EXPECT_GT(at.y, 4.0f * rise - 0.5f);
    } else {
      EXPECT_LT(at.x, 0.7f) << "held at the foot of the slope";
      EXPECT_LT(at.y, 0.8f);
      EXPECT_TRUE(controller->collisionFlags() & kCollidedSides);
    }
  }
}

TEST_F(CharacterControllerTest, OtherControllersSpheresAndCapsulesAreObstacles) {
  flatTerrain(0.0f);
  CharacterController* other = walker(vec3(3, 0, 0));
  sphere("boulder", vec3(0, 0.5f, 3), 1.0f);
  auto* post = object("post", vec3(-3, 2, 0))->addComponent<CapsuleCollider>();
  post->setHeight(4.0f);
  post->setRadius(0.4f);
  CharacterController* controller = walker(vec3(0.0f));
  walk(controller, vec3(0.0f), 3);
  walk(other, vec3(0.0f), 3);
  // Two walkers touch when their middles are two radii apart, hence a stop at 3 - 1 = 2. The way
  // back is 4.1 m to the post, whose radius of 0.4 makes the distance 0.9.
  walk(controller, vec3(0.1f, 0, 0), 40);
  EXPECT_NEAR(controller->transform()->position().x, 2.0f, 0.03f);
  EXPECT_NEAR(other->transform()->position().x, 3.0f, 1e-5f) << "it pushes nothing";
  walk(controller, vec3(-0.1f, 0, 0), 80);
  EXPECT_NEAR(controller->transform()->position().x, -3.0f + 0.9f, 0.03f);
  controller->transform()->setPosition(vec3(0.0f));
  walk(controller, vec3(0, 0, 0.1f), 40);
  const vec3 at = controller->transform()->position();
  EXPECT_LT(at.z, 3.0f - 1.0f);
  EXPECT_TRUE(controller->isGrounded());
}

TEST_F(CharacterControllerTest, BoxesTurnedAnyWayStopItOneRadiusFromTheirFace) {
  // A wall 1 m thick, 3 m high and 20 m long, turned about the vertical or laid on its side;
  // the walker comes at it square on and stops with its middle a radius off the face.
  struct Case {
    const char* what;
    vec3 degrees;
    vec3 size;
    vec3 thin;  // the wall's local axis through its thickness
  };
  const Case cases[] = {
      {"square to the world", vec3(0, 0, 0), vec3(1, 3, 20), vec3(1, 0, 0)},
      {"turned 30 degrees", vec3(0, 30, 0), vec3(1, 3, 20), vec3(1, 0, 0)},
      {"turned 135 degrees", vec3(0, 135, 0), vec3(1, 3, 20), vec3(1, 0, 0)},
      {"laid on its side", vec3(0, 0, 90), vec3(3, 1, 20), vec3(0, 1, 0)},
      {"laid on its side and turned", vec3(0, 60, 90), vec3(3, 1, 20), vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    flatTerrain(0.0f);
    const vec3 middle(2.0f, 1.5f, -3.0f);
    BoxCollider* wall = box("wall", middle, c.size);
    wall->transform()->setEulerAngles(c.degrees);
    // The wall was turned after it was made, so the physics world has to take over the new
    // rotation before anything walks into it.
    world.syncTransforms();
    vec3 normal = wall->transform()->rotation() * c.thin;
    // Rounding in the rotation of a wall laid on its side can leave a trace of y. Dropping it
    // keeps the start on the ground and the walk level.
    normal.y = 0.0f;
    normal = glm::normalize(normal);
    const vec3 start = vec3(middle.x, 0.0f, middle.z) - normal * 5.0f;
    CharacterController* controller = walker(start);
    walk(controller, vec3(0.0f), 3);
    walk(controller, normal * 0.1f, 60);
    const vec3 offset = controller->transform()->position() - vec3(middle.x, 0.0f, middle.z);
    EXPECT_NEAR(glm::dot(offset, normal), -1.0f, 0.03f) << "half the wall and a radius";
    EXPECT_NEAR(glm::length(offset - normal * glm::dot(offset, normal)), 0.0f, 0.03f)
        << "pushed straight back, not along the wall";
    EXPECT_TRUE(controller->isGrounded());
  }
}

TEST_F(CharacterControllerTest, ObstaclesAnywhereAndOfAnySizeStopIt) {
  // Each obstacle stands 3 m ahead of a walker on its own ground: on the crossing of
  // 4 m ground squares, just either side of one, far from the origin, or long enough to
  // reach across many of them.
  struct Case {
    const char* what;
    vec3 obstacle;  // middle of the obstacle's foot
    vec3 size;
  };
  const Case cases[] = {
      {"post on a crossing", vec3(-4, 0, -4), vec3(1, 3, 1)},
      {"post just before a crossing", vec3(3.999f, 0, 8.001f), vec3(0.4f, 3, 0.4f)},
      {"post far out", vec3(2500.3f, 0, -1800.7f), vec3(1, 3, 1)},
      {"wall across many squares", vec3(40, 0, 0), vec3(1, 3, 300)},
      {"low wide slab", vec3(-60, 0, 30), vec3(1, 1.2f, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    const vec3 start = c.obstacle - vec3(3, 0, 0);
    // The ground is laid round each start and reaches 20 m to each side of it, with its top at 0,
    // so the case far out has a floor as well.
    box("ground", start - vec3(0, 0.5f, 0), vec3(40, 1, 40));
    box("obstacle", c.obstacle + vec3(0, c.size.y / 2, 0), c.size);
    CharacterController* controller = walker(start);
    walk(controller, vec3(0.0f), 3);
    walk(controller, vec3(0.1f, 0, 0), 60);
    EXPECT_NEAR(controller->transform()->position().x, c.obstacle.x - c.size.x / 2 - 0.5f, 0.03f);
    EXPECT_NEAR(controller->transform()->position().z, c.obstacle.z, 1e-3f);
  }
}

TEST_F(CharacterControllerTest, AnotherWalkerIsMetWhereItIsNow) {
  box("ground", vec3(0, -0.5f, 0), vec3(200, 1, 200));
  CharacterController* other = walker(vec3(3, 0, 0));
  CharacterController* controller = walker(vec3(0.0f));
  walk(other, vec3(0.0f), 3);
  walk(controller, vec3(0.0f), 3);
  // It walks 30 m off, over several ground squares, and this one crosses its old place.
  walk(other, vec3(0, 0, 0.5f), 60);
  walk(controller, vec3(0.1f, 0, 0), 60);
  EXPECT_NEAR(controller->transform()->position().x, 6.0f, 1e-3f) << "its old place is free";
  // Back to x = 3, in line with the other walker, then up to 35 m towards it; it stands 30 m away
  // and two radii leave 29.
  walk(controller, vec3(-0.1f, 0, 0), 30);
  walk(controller, vec3(0, 0, 0.5f), 70);
  EXPECT_NEAR(controller->transform()->position().z, 30.0f - 1.0f, 0.03f) << "met at its new one";
  // Gone, it is in nobody's way.
  engine.destroy(other->gameObject());
  engine.runFrame();
  walk(controller, vec3(0, 0, 0.1f), 30);
  EXPECT_NEAR(controller->transform()->position().z, 32.0f, 0.03f);
}

// A wide flat ground box is asked for its height in the middle and met as a box near its
// edges: every walk on it goes as on a box too tall to count as flat ground, with the same top.
TEST_F(CharacterControllerTest, WideFlatGroundCarriesAWalkerAsAnyBoxWithTheSameTop) {
  struct Walk {
    const char* what;
    vec3 start;
    vec3 step;
    int times;
    float fall;
  };
  const Walk walks[] = {
      {"across the middle", vec3(-10, 0.3f, 0), vec3(0.1f, 0, 0.05f), 120, -0.05f},
      {"off the edge", vec3(17, 0, 3), vec3(0.1f, 0, 0), 60, -0.05f},
      {"along the edge", vec3(19.7f, 0, -10), vec3(0, 0, 0.2f), 60, -0.05f},
      {"dropped from high", vec3(0, 12, 0), vec3(0.0f), 30, -0.6f},
      {"sunk below the top", vec3(5, -0.4f, 5), vec3(0.05f, 0, 0), 10, -0.05f},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.what);
    vec3 ends[2];
    bool grounded[2];
    // Both boxes have their top at y = 0 and differ in depth alone. The results are compared with
    // each other, not with worked positions, so no case needs to know how far its walk gets.
    const float heights[2] = {1.0f, 12.0f};
    for (int scene = 0; scene < 2; ++scene) {
      for (GameObject* o : engine.objects()) engine.destroy(o);
      engine.runFrame();
      box("ground", vec3(0, -heights[scene] / 2, 0), vec3(40, heights[scene], 40));
      CharacterController* controller = walker(w.start);
      // No settling moves come first, so the walks that start high above the top or 0.4 below it
      // meet the ground within the compared moves.
      walk(controller, w.step, w.times, w.fall);
      ends[scene] = controller->transform()->position();
      grounded[scene] = controller->isGrounded();
    }
    EXPECT_NEAR(ends[0].x, ends[1].x, 1e-4f);
    EXPECT_NEAR(ends[0].y, ends[1].y, 1e-4f);
    EXPECT_NEAR(ends[0].z, ends[1].z, 1e-4f);
    EXPECT_EQ(grounded[0], grounded[1]);
  }
}

TEST_F(CharacterControllerTest, ALongMoveEndingInsideAnObstacleIsPushedOut) {
  box("ground", vec3(150, -0.5f, 0), vec3(400, 1, 40));
  // A shed 2 m thick: its side faces are nearer the capsule's middle than its floor.
  box("shed", vec3(300, 1.5f, 0), vec3(2, 3, 12));
  CharacterController* controller = walker(vec3(0.0f));
  walk(controller, vec3(0.0f), 3);
  // One step that ends in the very middle of the shed, whose faces are at 299 and 301. Leaving by
  // either is accepted, so the distance is taken without its sign: 1 + 0.5 = 1.5.
  controller->move(vec3(300, -0.05f, 0));
  EXPECT_GE(std::fabs(controller->transform()->position().x - 300.0f), 1.5f - 0.03f)
      << "out through a side face";
}

TEST_F(CharacterControllerTest, EachOfThousandsOfObstaclesStillStopsIt) {
  // Posts 6 m apart over 240 x 240 m, more than the world starts with room for.
  box("ground", vec3(0, -0.5f, 0), vec3(300, 1, 300));
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) {
      box("post", vec3(-117.0f + 6.0f * float(i), 1.5f, -117.0f + 6.0f * float(j)), vec3(1, 3, 1));
    }
  }
  const vec2 picks[] = {{-117, -117}, {-3, 3}, {117, 117}, {117, -117}};
  for (vec2 post : picks) {
    SCOPED_TRACE(post.x);
    SCOPED_TRACE(post.y);
    // Neighbouring posts are 6 m apart, so a start 3 m before one is clear of both.
    CharacterController* controller = walker(vec3(post.x - 3.0f, 0, post.y));
    walk(controller, vec3(0.0f), 3);
    walk(controller, vec3(0.1f, 0, 0), 40);
    EXPECT_NEAR(controller->transform()->position().x, post.x - 1.0f, 0.03f);
    engine.destroy(controller->gameObject());
    engine.runFrame();
  }
}

TEST_F(CharacterControllerTest, ACrowdInOneSpotBlocksUntilItsMembersGo) {
  // Eight balls in a ring 1.5 m round a walker, all on one 4 m ground square: too close
  // together to pass between while all stand; with every other one gone, the gaps open.
  flatTerrain(0.0f);
  const vec3 middle(2.0f, 0.0f, 2.0f);
  std::vector<SphereCollider*> ring;
  for (int k = 0; k < 8; ++k) {
    const float angle = glm::radians(45.0f * float(k));
    const vec3 at = middle + vec3(std::cos(angle), 0.0f, std::sin(angle)) * 1.5f;
    // Balls 45 degrees apart have middles 1.15 m from each other, which leaves a gap of 0.55 for a
    // walker 1 m wide. At 90 degrees the gap is 1.52. Their height of 1 is level with the
    // capsule's straight part, so contact comes at 0.5 + 0.3 = 0.8 from a ball's middle.
    ring.push_back(sphere("ball", at + vec3(0, 1.0f, 0), 0.3f));
  }
  CharacterController* controller = walker(middle);
  auto walkOut = [&](int k) {
    // The walker is set back by its transform and not by a move, so the world is synced before the
    // walk starts from there.
    controller->transform()->setPosition(middle);
    world.syncTransforms();
    const float angle = glm::radians(45.0f * float(k));
    // 40 steps of 0.05 make 2 m, past the ring, so a result of 2.0 means free and 0.7 means held.
    walk(controller, vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.05f, 40);
    return glm::length(controller->transform()->position() - middle);
  };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(walkOut(k), 1.5f - 0.8f, 0.03f) << "held by the ball ahead";
  }
  for (int k = 0; k < 8; k += 2) engine.destroy(ring[k]->gameObject());
  engine.runFrame();
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    if (k % 2 == 0) {
      EXPECT_NEAR(walkOut(k), 2.0f, 0.03f) << "its ball is gone";
    } else {
      EXPECT_NEAR(walkOut(k), 1.5f - 0.8f, 0.03f) << "its ball still stands";
    }
  }
}

TEST_F(CharacterControllerTest, StandsAndWalksOnATriangleMeshFloor) {
  auto* floor = object("floor", vec3(0, 1, 0))->addComponent<MeshCollider>();
  // Two triangles form a floor of 20 x 20 m, wound so that their normals point up. They share the
  // diagonal through the middle, so the walker lands right on the seam.
  floor->setMesh({vec3(-10, 0, -10), vec3(10, 0, -10), vec3(10, 0, 10), vec3(-10, 0, 10)},
                 {0, 2, 1, 0, 3, 2});
  CharacterController* controller = walker(vec3(0, 1.5f, 0));
  walk(controller, vec3(0.0f), 20, -0.1f);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(feetOf(controller), 1.0f, 0.03f);
  walk(controller, vec3(0.1f, 0, 0), 50);
  EXPECT_NEAR(controller->transform()->position().x, 5.0f, 0.02f);
  EXPECT_NEAR(feetOf(controller), 1.0f, 0.03f);
}

TEST_F(CharacterControllerTest, HittingACeilingIsReported) {
  flatTerrain(0.0f);
  box("roof", vec3(0, 3, 0), vec3(10, 1, 10));
  CharacterController* controller = walker(vec3(0.0f));
  walk(controller, vec3(0.0f), 3);
  // The roof's underside is at 2.5 and the head at 2, so half of this move is free and the rest is
  // cut.
  const CollisionFlags flags = controller->move(vec3(0, 1.0f, 0));
  EXPECT_TRUE(flags & kCollidedAbove);
  EXPECT_NEAR(feetOf(controller), 0.5f, 0.03f) << "stopped under the roof";
}

TEST_F(CharacterControllerTest, IsAColliderForRaysButNotForItsOwnGroundCheck) {
  flatTerrain(0.0f);
  CharacterController* controller = walker(vec3(0.0f));
  auto hit = world.raycast(vec3(0, 1, -10), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), controller);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  // The ground check of a roaming animal: down from the centre of its own bounds.
  auto ground = world.raycast(controller->bounds().center(), vec3(0, -1, 0), 1.1f);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->gameObject()->name(), "terrain");
  const Bounds bounds = controller->bounds();
  EXPECT_EQ(bounds.min(), vec3(-0.5f, 0, -0.5f));
  EXPECT_EQ(bounds.max(), vec3(0.5f, 2, 0.5f));
}

TEST_F(CharacterControllerTest, RaysSeeItWhereItMovedAtOnce) {
  CharacterController* controller = walker(vec3(0.0f));
  // Neither a frame nor a sync comes between the move and the ray, so the move itself must update
  // what rays see. With nothing in the way, the last motion is the whole step.
  controller->move(vec3(0, 0, 5));
  auto hit = world.raycast(vec3(0, 1, -10), vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 14.5f, 1e-3f);
  EXPECT_EQ(controller->lastMotion(), vec3(0, 0, 5));
}

TEST_F(CharacterControllerTest, DoesNothingWhileDisabledAndSaysSoOnce) {
  CharacterController* controller = walker(vec3(0.0f));
  controller->setEnabled(false);
  // Counts lines over the rest of the test: the two moves while disabled give one between them,
  // the NaN move the second.
  LogCapture log{Log::Level::Info};
  EXPECT_EQ(controller->move(vec3(1, 0, 0)), kCollidedNone);
  controller->move(vec3(1, 0, 0));
  EXPECT_EQ(controller->transform()->position(), vec3(0.0f));
  EXPECT_EQ(log.lines.size(), 1u);
  controller->setEnabled(true);
  controller->move(vec3(0, 0, std::nanf("")));
  EXPECT_EQ(controller->transform()->position(), vec3(0.0f)) << "a NaN push is refused";
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
