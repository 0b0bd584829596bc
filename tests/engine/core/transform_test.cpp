/*
 * Checks rotations, poses in a hierarchy and the reporting of changed transforms against values
 * worked out by hand. Poses are often read before something is moved, so that a stored world
 * matrix exists which the move has to renew. Computed vectors are mostly compared within a small
 * tolerance, while the test of a moved root asks for exact equality with a root placed there
 * directly.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/transform_watch.h"

namespace engine {
namespace {

// Compares each axis on its own, since sines and cosines in single precision seldom give exact
// zeros and ones.
void expectNear(vec3 actual, vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Euler, AxesAndTurnsFollowTheLeftHandedYUpConvention) {
  struct Case {
    vec3 euler;
    vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},  // yaw right
      {{90, 0, 0}, {0, -1, 0}},                            // pitch down
      {{0, 180, 0}, {0, 0, -1}}, {{-45, 0, 0}, {0, 0.70711f, 0.70711f}},
  };
  for (const Case& c : cases) {
    expectNear(eulerToQuat(c.euler) * vec3(0, 0, 1), c.forward);
  }
  // A turn about z leaves the forward axis where it is, so the table above could not show it; the
  // x axis is turned instead.
  expectNear(eulerToQuat({0, 0, 90}) * vec3(1, 0, 0), {0, 1, 0});  // roll about z
}

TEST(Euler, ReadBackGivesEachAngleInZeroTo360) {
  const vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 0}, {80, 190, 45}, {-30, -60, -90}};
  for (vec3 euler : cases) {
    const vec3 back = quatToEuler(eulerToQuat(euler));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation either way.
    const quat a = eulerToQuat(euler);
    const quat b = eulerToQuat(back);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
  }
  expectNear(quatToEuler(eulerToQuat({-30, 0, 0})), {330, 0, 0});
}

TEST(Hierarchy, WorldPoseComposesThroughParentsAndReparentingCanKeepIt) {
  Engine engine;
  GameObject* parent = engine.createObject("parent");
  parent->transform()->setPosition({10, 0, 0});
  parent->transform()->setEulerAngles({0, 90, 0});
  GameObject* child = engine.createObject("child", parent->transform());
  child->transform()->setLocalPosition({0, 0, 2});
  // The parent's yaw of 90 turns the child's local +z into world +x, so 2 ahead of x = 10 is x =
  // 12.
  expectNear(child->transform()->position(), {12, 0, 0});
  expectNear(child->transform()->forward(), {1, 0, 0});

  // The second argument keeps the world pose, so the local values are worked out anew: (12, 0, 0)
  // when detached, then (0, 0, 2) again under the parent.
  child->transform()->setParent(nullptr, true);
  expectNear(child->transform()->position(), {12, 0, 0});
  child->transform()->setParent(parent->transform(), true);
  expectNear(child->transform()->localPosition(), {0, 0, 2});

  parent->transform()->setPosition({0, 5, 0});
  expectNear(child->transform()->position(), {2, 5, 0});  // children follow a moved parent
  child->transform()->setPosition({0, 0, 0});
  expectNear(child->transform()->position(), {0, 0, 0});
}

TEST(Hierarchy, LookAtAndAngleHelpers) {
  Engine engine;
  Transform* t = engine.createObject("eye")->transform();
  t->setPosition({1, 1, 1});
  // The argument is a point, not a direction: seen from (1, 1, 1) it lies 10 units along +z.
  t->lookAt({1, 1, 11});
  expectNear(t->forward(), {0, 0, 1});
  t->lookAt({11, 1, 1});
  expectNear(t->forward(), {1, 0, 0});
  expectNear(t->up(), {0, 1, 0});
  // From 350 to 10 is 20 degrees forward, and half of that gives 360, which is not wrapped to 0.
  // The reverse goes 10 degrees back from 10.
  EXPECT_FLOAT_EQ(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f) << "shortest way round";
  EXPECT_FLOAT_EQ(lerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
}

// A root moved after its pose was read keeps its world matrix by itself; the matrix and its
// children must come out as for a root placed there from the start.
TEST(Transform, AMovedRootAndItsChildrenAreWhereAFreshlyPlacedRootWouldPutThem) {
  Engine engine;
  Transform* moved = engine.createObject("moved")->transform();
  Transform* fresh = engine.createObject("fresh")->transform();
  for (Transform* root : {moved, fresh}) {
    root->setLocalRotation(eulerToQuat({10, 70, 0}));
    root->setLocalScale({2, 2, 2});
  }
  Transform* child = engine.createObject("child", moved)->transform();
  child->setLocalPosition({0, 0, 1});
  Transform* freshChild = engine.createObject("child", fresh)->transform();
  freshChild->setLocalPosition({0, 0, 1});
  (void)child->position();
  const std::uint64_t before = moved->version();
  // The same root is moved through the world setter and then the local one, both after its pose
  // was read. Only the second position may remain.
  moved->setPosition({3, -1, 8});
  moved->setLocalPosition({4, -1, 8});
  fresh->setLocalPosition({4, -1, 8});
  EXPECT_GT(moved->version(), before);
  EXPECT_EQ(moved->localToWorld(), fresh->localToWorld());
  EXPECT_EQ(child->position(), freshChild->position());
  // The scale of 2 doubles the child's local offset of 1, hence the 2 before the rotation.
  expectNear(child->position(), vec3(4, -1, 8) + eulerToQuat({10, 70, 0}) * vec3(0, 0, 2));
}

TEST(TransformWatch, ListsEachChangedTransformOnceAndThoseBelowAChangedParent) {
  Engine engine;
  Transform* herd = engine.createObject("herd")->transform();
  Transform* deer = engine.createObject("deer", herd)->transform();
  Transform* head = engine.createObject("head", deer)->transform();
  Transform* stone = engine.createObject("stone")->transform();
  TransformWatch watch;
  watch.watch(*deer);
  watch.watch(*head);
  watch.watch(*stone);
  // Watched twice, so one unwatch below still leaves it watched and only the second ends it.
  watch.watch(*stone);
  std::vector<Transform*> changed;
  watch.take(changed);
  EXPECT_TRUE(changed.empty());

  deer->setLocalPosition({1, 0, 0});
  // The second change to the same transform before a take must not list it twice. The head is
  // listed although only its parent moved.
  deer->setLocalRotation(eulerToQuat({0, 90, 0}));
  watch.take(changed);
  EXPECT_EQ(changed, (std::vector<Transform*>{deer, head}));

  // A parent nobody watches still lists the watched ones below it, even after a change
  // nobody has read yet.
  (void)head->position();
  herd->setLocalPosition({0, 0, 5});
  herd->setLocalPosition({0, 0, 6});
  watch.take(changed);
  EXPECT_EQ(changed, (std::vector<Transform*>{deer, head}));

  // Watching is counted; a transform gone or no longer watched is left out.
  watch.unwatch(*stone);
  stone->setLocalPosition({2, 0, 0});
  head->setLocalPosition({0, 1, 0});
  engine.destroy(head->gameObject());
  engine.runFrame();
  // The vector still holds the last result, and take replaces it. The head is missing although it
  // was moved, because it was destroyed before the list was taken.
  watch.take(changed);
  EXPECT_EQ(changed, (std::vector<Transform*>{stone}));
  watch.unwatch(*stone);
  stone->setLocalPosition({3, 0, 0});
  watch.take(changed);
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace engine
