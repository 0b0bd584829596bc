/*
 * Drives a navigation crowd over a small field with a box in its middle and checks how its agents
 * move, stop and report their state. A test adds agents, gives them destinations and steps the
 * crowd by hand with a fixed time step, so there is no engine and no real clock. Setting a
 * destination only marks a path as pending; the search and the movement happen in later updates,
 * which is why most checks follow a run of steps.
 */
#include <gtest/gtest.h>

#include "nav/detail/nav_crowd.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav_fixture.h"

namespace engine {
namespace {

using testing::fieldWithBox;
using testing::overBox;

constexpr float kStep = 1.0f / 60.0f;

class NavCrowdTest : public ::testing::Test {
 protected:
  // The crowd is built on the mesh, so the mesh has to be there first. For the same reason mesh is
  // declared before crowd below: members are destroyed in reverse order, and the crowd goes while
  // its mesh still exists.
  void SetUp() override {
    mesh = NavMeshBuilder().build(fieldWithBox());
    ASSERT_TRUE(mesh);
    crowd = std::make_unique<NavCrowd>(*mesh);
  }
  // Runs the crowd until `done` holds or `seconds` have passed; calls `each` every step.
  template <class Done, class Each>
  float runUntil(float seconds, Done done, Each each) {
    float t = 0.0f;
    // The condition is tested before a step, so a run whose goal already holds does no update at
    // all. At 60 steps a second, a limit of 20 s means about 1200 updates.
    while (t < seconds && !done()) {
      crowd->update(kStep);
      t += kStep;
      each();
    }
    return t;
  }

  std::unique_ptr<NavMesh> mesh;
  std::unique_ptr<NavCrowd> crowd;
};

TEST_F(NavCrowdTest, AgentWalksRoundTheBoxAndStandsAtItsStoppingDistance) {
  for (float stopping : {0.0f, 1.5f, 4.0f}) {
    NavAgentParams params;
    params.stoppingDistance = stopping;
    // Starting 0.3 off the x axis makes the two ways round the box unequal in length. An agent
    // counts as touching the box when it is within 2 + 0.3 of the centre on both x and z.
    const int id = crowd->add({-8, 0, 0.3f}, params);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(crowd->setDestination(id, {8, 0, 0}));
    bool touchedBox = false;
    runUntil(
        20.0f, [&] { return crowd->state(id).arrived; },
        [&] { touchedBox = touchedBox || overBox(crowd->state(id).position, 0.3f); });
    const NavAgentState state = crowd->state(id);
    ASSERT_TRUE(state.arrived) << "stopping " << stopping;
    EXPECT_FALSE(touchedBox) << "stopping " << stopping;
    EXPECT_TRUE(state.hasPath);
    EXPECT_FALSE(state.pathPending);
    // The box ends at x = 2 and the destination is at x = 8, so even the largest stopping
    // distance, 4, ends on the open stretch behind it. There the distance along the path and the
    // straight distance must agree.
    EXPECT_NEAR(state.remainingDistance, stopping, 0.1f);
    EXPECT_NEAR(glm::distance(state.position, state.destination), stopping, 0.1f)
        << "the last stretch is straight";
    EXPECT_EQ(state.velocity, glm::vec3(0.0f));

    // It stays there.
    const glm::vec3 at = state.position;
    runUntil(
        1.0f, [] { return false; }, [] {});
    EXPECT_LT(glm::distance(crowd->state(id).position, at), 0.01f);
    // Without this the next round's agent would have to get past one standing near its
    // destination.
    crowd->remove(id);
  }
}

TEST_F(NavCrowdTest, ADestinationWhereTheAgentStandsIsReachedAtOnce) {
  const int id = crowd->add({-8, 0, 8}, {});
  ASSERT_TRUE(crowd->setDestination(id, {-8, 0, 8}));
  // Arrival cannot show straight after setDestination because the path search waits for an update;
  // about six steps are allowed here.
  runUntil(
      0.1f, [&] { return crowd->state(id).arrived; }, [] {});
  EXPECT_TRUE(crowd->state(id).arrived);
  EXPECT_LT(crowd->state(id).remainingDistance, 0.01f);
}

TEST_F(NavCrowdTest, TopSpeedAndStateReadAsTheAgentWalks) {
  NavAgentParams params;
  params.speed = 2.0f;
  const int id = crowd->add({-8, 2.0f, 8}, params);
  ASSERT_GE(id, 0);
  EXPECT_NEAR(crowd->state(id).position.y, 0.0f, 0.25f) << "placed on the ground below";
  EXPECT_FALSE(crowd->state(id).hasDestination);
  EXPECT_EQ(crowd->state(id).remainingDistance, 0.0f);

  ASSERT_TRUE(crowd->setDestination(id, {8, 0, 8}));
  EXPECT_TRUE(crowd->state(id).pathPending) << "the search runs in the next update";
  // While the search is pending there is already a distance to read: from x = -8 to x = 8 is 16,
  // with nothing in the way at z = 8.
  EXPECT_NEAR(crowd->state(id).remainingDistance, 16.0f, 0.1f);
  float fastest = 0.0f;
  runUntil(
      3.0f, [] { return false; },
      [&] { fastest = std::max(fastest, glm::length(crowd->state(id).velocity)); });
  const NavAgentState state = crowd->state(id);
  EXPECT_TRUE(state.hasPath);
  EXPECT_FALSE(state.pathPending);
  // At 2 units a second, 3 s cover at most 6 of the 16 units, so the agent must still be walking.
  EXPECT_FALSE(state.arrived);
  EXPECT_NEAR(fastest, 2.0f, 0.05f);
  EXPECT_NEAR(state.remainingDistance, 8.0f - state.position.x, 0.05f);
}

TEST_F(NavCrowdTest, TwoAgentsWalkingHeadOnPassWithoutOverlapping) {
  NavAgentParams params;
  const int a = crowd->add({-9, 0, 8}, params);
  const int b = crowd->add({9, 0, 8}, params);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  crowd->setDestination(a, {9, 0, 8});
  crowd->setDestination(b, {-9, 0, 8});
  float closest = 1e9f;
  runUntil(
      15.0f, [&] { return crowd->state(a).arrived && crowd->state(b).arrived; },
      [&] {
        const glm::vec3 pa = crowd->state(a).position, pb = crowd->state(b).position;
        // Height is left out, as only the gap on the ground counts. The smallest gap of the whole
        // run is kept, since the agents are far apart again at the end; the floor checked below is
        // 1.8 times the radius.
        closest = std::min(closest, glm::distance(glm::vec2(pa.x, pa.z), glm::vec2(pb.x, pb.z)));
      });
  EXPECT_TRUE(crowd->state(a).arrived);
  EXPECT_TRUE(crowd->state(b).arrived);
  EXPECT_GE(closest, 2 * params.radius * 0.9f) << "they kept (almost) their two radii apart";
}

TEST_F(NavCrowdTest, AStoppedAgentStandsAndWalksOnWhenResumed) {
  const int id = crowd->add({-8, 0, 8}, {});
  crowd->setDestination(id, {8, 0, 8});
  runUntil(
      1.0f, [] { return false; }, [] {});
  crowd->setStopped(id, true);
  const glm::vec3 at = crowd->state(id).position;
  // No update lies between the stop and this check, so stopping clears the velocity itself.
  // Clearing a destination differs: there the agent may take some steps to come to rest.
  EXPECT_EQ(crowd->state(id).velocity, glm::vec3(0.0f)) << "at once";
  runUntil(
      1.0f, [] { return false; }, [] {});
  EXPECT_EQ(crowd->state(id).position, at);
  EXPECT_TRUE(crowd->state(id).stopped);
  EXPECT_TRUE(crowd->state(id).hasDestination);

  crowd->setStopped(id, false);
  runUntil(
      10.0f, [&] { return crowd->state(id).arrived; }, [] {});
  EXPECT_TRUE(crowd->state(id).arrived);
  EXPECT_NEAR(crowd->state(id).position.x, 8.0f, 0.1f);
}

TEST_F(NavCrowdTest, ClearingTheDestinationBringsTheAgentToAHalt) {
  const int id = crowd->add({-8, 0, 8}, {});
  crowd->setDestination(id, {8, 0, 8});
  runUntil(
      1.0f, [] { return false; }, [] {});
  crowd->clearDestination(id);
  EXPECT_FALSE(crowd->state(id).hasDestination);
  EXPECT_EQ(crowd->state(id).remainingDistance, 0.0f);
  runUntil(
      2.0f, [] { return false; }, [] {});
  EXPECT_LT(glm::length(crowd->state(id).velocity), 0.01f);
}

TEST_F(NavCrowdTest, NoTimeMovesNobody) {
  const int id = crowd->add({-8, 0, 8}, {});
  crowd->setDestination(id, {8, 0, 8});
  const glm::vec3 at = crowd->state(id).position;
  // A step of zero or less must not even start the path search, so the path is still pending
  // afterwards.
  for (float dt : {0.0f, -1.0f}) crowd->update(dt);
  EXPECT_EQ(crowd->state(id).position, at);
  EXPECT_TRUE(crowd->state(id).pathPending);
}

TEST_F(NavCrowdTest, PointsOffTheMeshAreRefused) {
  // The field ends at 12, so x = 50 has no mesh near it. A refused add gives -1, and a refused
  // destination or warp leaves the agent as it was.
  EXPECT_EQ(crowd->add({50, 0, 0}, {}), -1);
  const int id = crowd->add({-8, 0, 8}, {});
  crowd->setDestination(id, {8, 0, 8});
  EXPECT_FALSE(crowd->setDestination(id, {50, 0, 0}));
  EXPECT_NEAR(crowd->state(id).destination.x, 8.0f, 0.01f) << "keeps the errand it had";
  EXPECT_FALSE(crowd->warp(id, {50, 0, 0}));
  EXPECT_NEAR(crowd->state(id).position.x, -8.0f, 0.01f);
}

TEST_F(NavCrowdTest, WarpMovesTheAgentAtOnceAndKeepsItsDestination) {
  const int id = crowd->add({-8, 0, 8}, {});
  crowd->setDestination(id, {8, 0, 8});
  ASSERT_TRUE(crowd->warp(id, {6, 1, 8}));
  EXPECT_NEAR(crowd->state(id).position.x, 6.0f, 0.01f);
  runUntil(
      3.0f, [&] { return crowd->state(id).arrived; }, [] {});
  EXPECT_TRUE(crowd->state(id).arrived) << "two units left after the warp";
}

TEST_F(NavCrowdTest, TheCrowdGrowsAsAgentsJoinAndIdsStayValid) {
  std::vector<int> ids;
  for (int i = 0; i < 150; ++i) {
    // Fifteen agents to a row, 1.5 apart, in ten rows 1 apart: x runs from -11 to 10 and z from
    // -11 to -2.
    const int id = crowd->add({-11.0f + float(i % 15) * 1.5f, 0, -11.0f + float(i / 15)}, {});
    ASSERT_GE(id, 0) << i;
    ids.push_back(id);
  }
  EXPECT_EQ(crowd->agentCount(), 150);
  crowd->setDestination(ids.front(), {8, 0, 8});
  crowd->remove(ids[5]);
  EXPECT_FALSE(crowd->contains(ids[5]));
  EXPECT_EQ(crowd->agentCount(), 149);
  // A bigger agent than any so far also makes the crowd start over.
  NavAgentParams big;
  big.radius = 1.5f;
  const int bigId = crowd->add({8, 0, -8}, big);
  ASSERT_GE(bigId, 0);
  EXPECT_TRUE(crowd->state(ids.front()).hasDestination) << "errands survive the move";
  // Agent 7 was placed at -11 + 10.5 = -0.5. No update has run, so starting over must put it back
  // there under the same id.
  EXPECT_NEAR(crowd->state(ids[7]).position.x, -11.0f + 7 * 1.5f, 0.01f);
  EXPECT_EQ(crowd->params(bigId).radius, 1.5f);
}

}  // namespace
}  // namespace engine
