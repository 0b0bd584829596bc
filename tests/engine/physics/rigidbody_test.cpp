/*
 * Checks how bodies move under gravity, forces, torques and contacts, and how they attach to
 * colliders, sleep and wake. Tests of exact motion set fixedDeltaTime and call steps(), which
 * drives the world directly; tests of landing and settling run whole engine frames at the
 * fixture's 1/60 s. The step length has to be set before steps() is called, since it is read from
 * the engine's clock. Expected values are worked out by hand from mass, inertia and step length.
 */
#include <cmath>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

class RigidbodyTest : public PhysicsTest {
 public:
  // A 1 m cube body of `mass` kilograms at `position`.
  Rigidbody* cube(vec3 position, float mass = 1.0f) {
    // The collider is in place before the body is added to the same object, and the body then
    // finds and carries it.
    BoxCollider* shape = box("cube", position, vec3(1.0f));
    auto* body = shape->gameObject()->addComponent<Rigidbody>();
    body->setMass(mass);
    return body;
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) world.physicsStep(engine.time().fixedDeltaTime);
  }
};

// Where a body falling from rest is after n semi-implicit Euler steps of dt.
float fallen(int n, double dt, float g = 9.81f) {
  // Velocity is updated before position, so step k moves the body k * g * dt^2 and n steps add up
  // to n (n + 1) / 2 of those. Two steps give 3 g dt^2, not the 2 of the smooth formula. The
  // product runs in double from left to right and is narrowed only at the end.
  return float(g * dt * dt * n * (n + 1) / 2.0);
}

TEST_F(RigidbodyTest, FallsUnderGravityAtEveryStepLength) {
  const double lengths[] = {1.0 / 60.0, 0.02, 3e-4, 2e-6};
  for (double dt : lengths) {
    SCOPED_TRACE(dt);
    // Clears the previous case's body, and the frame after it lets the removal finish before a new
    // step length is set.
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    engine.time().fixedDeltaTime = dt;
    // Near the origin: a float position far out cannot take micrometre steps.
    Rigidbody* body = cube(vec3(0.0f));
    steps(1000);
    const float drop = -body->transform()->position().y;
    // At 2e-6 s the whole drop is only about 20 micrometres, so the fixed micrometre matters
    // there; for the longer steps the 0.1 % share dominates.
    EXPECT_NEAR(drop, fallen(1000, dt), fallen(1000, dt) * 1e-3f + 1e-6f);
    EXPECT_NEAR(body->velocity().y, -9.81f * float(1000 * dt), 9.81f * float(1000 * dt) * 1e-4f);
  }
}

TEST_F(RigidbodyTest, ForcesActOverOneStepAndImpulsesAtOnce) {
  struct Case {
    ForceMode mode;
    float velocityAfterOneStep;
  };
  const double dt = 0.02;
  // With 10 units of push on 2 kg and a 0.02 s step: Force gives 0.1 m/s, Acceleration ignores
  // mass and gives 0.2, Impulse ignores the step and gives 5, VelocityChange ignores both and
  // gives 10.
  const Case cases[] = {
      {ForceMode::Force, float(10.0 / 2.0 * dt)},
      {ForceMode::Acceleration, float(10.0 * dt)},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  engine.time().fixedDeltaTime = dt;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    for (GameObject* o : engine.objects()) engine.destroy(o);
    engine.runFrame();
    Rigidbody* body = cube(vec3(0.0f), 2.0f);
    body->setUseGravity(false);
    body->addForce(vec3(10, 0, 0), c.mode);
    steps(1);
    EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-5f);
    steps(3);
    EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-5f) << "nothing more after";
    // The first step already moves the body at its new velocity, so all four steps count: an
    // impulse gives 5 * 0.08 = 0.4 m.
    EXPECT_NEAR(body->transform()->position().x, c.velocityAfterOneStep * float(4 * dt), 1e-5f);
  }
}

TEST_F(RigidbodyTest, ForceDuringTinyStepsGivesATinyPush) {
  engine.time().fixedDeltaTime = 2e-6;
  Rigidbody* body = cube(vec3(0.0f), 0.5f);
  body->setUseGravity(false);
  body->addForce(vec3(0, 0, 4));
  steps(1);
  EXPECT_NEAR(body->velocity().z, 4.0f / 0.5f * 2e-6f, 1e-9f);
}

TEST_F(RigidbodyTest, TorqueTurnsAboutTheAxisByTheInertia) {
  const double dt = 0.02;
  engine.time().fixedDeltaTime = dt;
  // A 2 x 1 x 4 m box of 3 kg: inertia about y is m (x^2 + z^2) / 12 = 5 kg m^2.
  BoxCollider* shape = box("plank", vec3(0.0f), vec3(2, 1, 4));
  auto* body = shape->gameObject()->addComponent<Rigidbody>();
  body->setMass(3.0f);
  body->setUseGravity(false);
  // Any angular drag would eat into the spin over the 50 steps and spoil the angle checked below.
  body->setAngularDrag(0.0f);
  body->addTorque(vec3(0, 10, 0));
  steps(1);
  EXPECT_NEAR(body->angularVelocity().y, 10.0f / 5.0f * float(dt), 1e-5f);
  EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-6f);
  steps(49);
  // The torque acts for one step only and leaves 10 / 5 * 0.02 = 0.04 rad/s, which over 50 steps,
  // the first included, turns the plank 0.04 rad or about 2.3 degrees.
  const float turned = glm::degrees(2.0f * float(dt) * 50.0f * float(dt));
  EXPECT_NEAR(body->transform()->eulerAngles().y, turned, 0.05f);

  body->setAngularVelocity(vec3(0.0f));
  body->addTorque(vec3(0, 0, 3), ForceMode::Acceleration);
  steps(1);
  EXPECT_NEAR(body->angularVelocity().z, 3.0f * float(dt), 1e-4f) << "whatever the inertia";
  // Read back with no step in between, because a velocity change applies as soon as it is added.
  body->addTorque(vec3(1, 0, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(body->angularVelocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RestsOnTheGroundThroughSlowMotionSteps) {
  box("ground", vec3(0, -0.5f, 0), vec3(20, 1, 20));
  Rigidbody* body = cube(vec3(0, 0.5f, 0));
  engine.runFrames(120);
  const vec3 rest = body->transform()->position();
  ASSERT_NEAR(rest.y, 0.5f, 0.02f);
  // A body that fell asleep during the two seconds of settling would not be simulated, and the
  // tiny steps would prove nothing.
  body->wakeUp();
  engine.time().fixedDeltaTime = 2e-6;
  // 5000 steps cover only 10 ms. Free fall would reach 0.098 m/s in that time, so the 0.05 limit
  // still tells resting from falling.
  steps(5000);
  EXPECT_NEAR(body->transform()->position().y, rest.y, 1e-3f) << "no jump out of the ground";
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, LandsOnTerrainAndStaticBoxesFarFromTheOrigin) {
  terrain(vec3(-500, 0, -500), 1000.0f, 101, [](float x, float) { return x * 0.01f; });
  // The slope is 4 m high at x = 400, so the crate stands on it with its top at 5, and a cube on
  // the crate rests at 5.5.
  box("crate", vec3(400, 4.5f, 400), vec3(2, 1, 2));
  Rigidbody* onTerrain = cube(vec3(-300, 10, 0));
  Rigidbody* onCrate = cube(vec3(400, 8, 400));
  engine.runFrames(240);
  EXPECT_NEAR(onTerrain->transform()->position().y, -3.0f + 0.5f, 0.1f);
  EXPECT_NEAR(onCrate->transform()->position().y, 5.5f, 0.05f);
}

// A stone dropped beside a controller's axis strikes its round top where it stands now, after
// a step too short to move it in the ray tree, and is thrown off sideways.
TEST_F(RigidbodyTest, FallingBodiesStrikeControllersWhereTheyStand) {
  box("ground", vec3(0, -0.5f, 0), vec3(40, 1, 40));
  auto* walker = object("walker", vec3(-8, 0, 0))->addComponent<CharacterController>();
  walker->setCenter(vec3(0, 1, 0));
  engine.runFrame();
  for (int i = 0; i < 5; ++i) {
    walker->move(vec3(1, 0, 0));
    engine.runFrame();
  }
  // Five moves of 1 m have brought the walker to x = -3; this short one takes it to -2.6.
  walker->move(vec3(0.4f, 0, 0));
  engine.runFrame();
  ASSERT_NEAR(walker->transform()->position().x, -2.6f, 1e-3f);
  // 0.45 m beside the axis at -2.6, but 0.85 m from where the walker stood one frame earlier. A
  // stone that touched nothing would stay at x = -2.15.
  SphereCollider* stone = sphere("stone", vec3(-2.15f, 4, 0), 0.1f);
  stone->gameObject()->addComponent<Rigidbody>();
  engine.runFrames(50);
  EXPECT_GT(stone->transform()->position().x, -2.0f) << "still straight above where it fell from";
}

TEST_F(RigidbodyTest, WritesItsPoseBackSoRaysAndTransformsAgree) {
  Rigidbody* body = cube(vec3(0, 10, 0));
  // Moves the shape away from the object's origin after the body is attached. If the offset were
  // lost, the ray below would strike 1 m too low.
  body->gameObject()->getComponent<BoxCollider>()->setCenter(vec3(0, 1, 0));
  engine.runFrames(30);
  const vec3 at = body->transform()->position();
  EXPECT_LT(at.y, 9.0f);
  auto hit = world.raycast(vec3(0, 50, 0), vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject(), body->gameObject());
  EXPECT_NEAR(hit->point.y, at.y + 1.0f + 0.5f, 0.01f) << "the shape keeps its centre offset";
}

TEST_F(RigidbodyTest, KinematicAndWeightlessBodiesStayWherePut) {
  Rigidbody* kinematic = cube(vec3(0, 10, 0));
  kinematic->setKinematic(true);
  Rigidbody* floating = cube(vec3(5, 10, 0));
  floating->setUseGravity(false);
  kinematic->addForce(vec3(100, 0, 0));
  engine.runFrames(30);
  // Compared exactly, since neither body may drift at all, not even the kinematic one that was
  // given a force.
  EXPECT_EQ(kinematic->transform()->position(), vec3(0, 10, 0));
  EXPECT_EQ(floating->transform()->position(), vec3(5, 10, 0));

  kinematic->transform()->setPosition(vec3(0, 20, 0));
  engine.runFrame();
  EXPECT_NEAR(world.raycast(vec3(0, 50, 0), vec3(0, -1, 0))->point.y, 20.5f, 1e-3f);
  kinematic->setKinematic(false);
  engine.runFrames(10);
  EXPECT_LT(kinematic->transform()->position().y, 20.0f) << "falls once no longer kinematic";
}

TEST_F(RigidbodyTest, CopiesOfATemplateArePushedAtOnceAndKeepTheirSettings) {
  GameObject* shell = engine.createObject("shell");
  // Switched off before any component is added, so the template itself never enters the world, as
  // the count of one at the end confirms.
  shell->setActive(false);
  shell->addComponent<BoxCollider>()->setSize(vec3(0.02f, 0.02f, 0.06f));
  auto* templateBody = shell->addComponent<Rigidbody>();
  templateBody->setMass(0.01f);
  templateBody->setUseGravity(false);
  EXPECT_EQ(templateBody->world(), nullptr);

  GameObject* copy = engine.instantiate(*shell, vec3(1, 2, 3), quat(1, 0, 0, 0));
  auto* body = copy->getComponent<Rigidbody>();
  ASSERT_NE(body->world(), nullptr);
  EXPECT_EQ(body->mass(), 0.01f);
  EXPECT_EQ(copy->getComponent<BoxCollider>()->attachedRigidbody(), body);
  // Pushed before the copy has seen a frame or a step; 2 / 0.01 gives 200 m/s.
  body->addForce(vec3(2, 0, 0), ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(body->velocity().x, 200.0f, 0.01f);
  EXPECT_EQ(world.rigidbodyCount(), 1u);
}

TEST_F(RigidbodyTest, LosingItsColliderLeavesABodyThatStillFalls) {
  Rigidbody* body = cube(vec3(0, 10, 0));
  auto* shape = body->gameObject()->getComponent<BoxCollider>();
  EXPECT_EQ(shape->attachedRigidbody(), body);
  // Disabling the shape must only detach it. The body stays in the world and keeps falling, and
  // takes the same shape back when it is enabled again.
  shape->setEnabled(false);
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  engine.runFrames(10);
  EXPECT_LT(body->transform()->position().y, 10.0f);
  const float before = body->transform()->position().y;
  shape->setEnabled(true);
  EXPECT_EQ(shape->attachedRigidbody(), body);
  engine.runFrames(10);
  EXPECT_LT(body->transform()->position().y, before);
  EXPECT_FALSE(body->isSleeping());
}

TEST_F(RigidbodyTest, ASettledBodySleepsUntilPushed) {
  box("ground", vec3(0, -0.5f, 0), vec3(20, 1, 20));
  Rigidbody* body = cube(vec3(0, 0.5f, 0));
  engine.runFrames(400);
  EXPECT_TRUE(body->isSleeping());
  body->addForce(vec3(0, 5, 0), ForceMode::VelocityChange);
  // Checked before any step, so the push itself has to wake the body. Five frames at 5 m/s then
  // lift it by nearly 0.4 m.
  EXPECT_FALSE(body->isSleeping());
  engine.runFrames(5);
  EXPECT_GT(body->transform()->position().y, 0.6f);
}

}  // namespace
}  // namespace engine::testing
