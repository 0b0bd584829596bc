/*
 * Drives NavMeshAgent components through a real Engine and NavSystem, frame by frame, and judges
 * them by where their objects end up. A typical test builds a mesh from the box field, spawns
 * agents, sends them off, runs frames and then reads position, velocity and path state. The
 * fixture holds the engine, its navigation system and a collector of log lines, because several
 * tests also check that a problem is reported once and not per agent or per attempt. One test
 * leaves the navigation system out, and the last one replaces the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/log.h"
#include "core/time.h"
#include "nav/nav_mesh_agent.h"
#include "nav/nav_system.h"
#include "nav_fixture.h"

namespace engine {
namespace {

using testing::fieldWithBox;
using testing::overBox;

// Collects the log lines written while it lives.
class LogLines {
 public:
  // Silences stderr for the collector's lifetime. The sink holds a pointer to this object, so the
  // destructor has to remove it before the lines go away, and the object must stay where it was
  // built.
  LogLines() {
    Log::setStderr(false);
    id_ = Log::addSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() {
    Log::removeSink(id_);
    Log::setStderr(true);
  }
  // Counts lines that contain the text, not occurrences: a line that has it twice adds one.
  int count(std::string_view part) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override { nav = &engine.addSystem<NavSystem>(engine); }

  // The position is set before the agent is added, since tests ask whether it is on the mesh right
  // after spawning, before a frame has run.
  NavMeshAgent* spawn(glm::vec3 at, const char* name = "deer") {
    GameObject* object = engine.createObject(name);
    object->transform()->setPosition(at);
    return object->addComponent<NavMeshAgent>();
  }
  // Runs frames until `done` holds or `seconds` of real time have passed.
  template <class Done>
  void runUntil(double seconds, Done done) {
    // The limit is a number of frames at 60 to the second, so 20 seconds means at most 1200. The
    // condition is tested before a frame runs, which lets callers use it to sample state as well.
    // Running out of frames is not reported here, so callers check the outcome themselves.
    for (int frame = 0; frame < int(seconds * 60.0) && !done(); ++frame) engine.runFrame();
  }

  // Declared before the engine so that it is built first and destroyed last, and so hears what the
  // engine logs while starting and shutting down.
  LogLines log;
  Engine engine;
  NavSystem* nav = nullptr;
};

TEST_F(NavMeshAgentTest, WalksRoundTheBoxStopsAtItsStoppingDistanceAndFacesItsWay) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  // The box spans z from -2 to 2, so the straight line to the goal runs through it. Starting 0.3
  // off the axis makes one way round shorter than the other.
  NavMeshAgent* agent = spawn({-8, 0, 0.3f});
  agent->setStoppingDistance(1.5f);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->setDestination({8, 0, 0}));
  bool touchedBox = false;
  glm::vec3 heading(0.0f);
  runUntil(20.0, [&] {
    const glm::vec3 v = agent->velocity();
    // Keeps the last direction walked at a fair speed. Near arrival the velocity fades, and
    // normalising a zero vector would give NaN.
    if (glm::length(v) > 0.5f) heading = glm::normalize(v);
    touchedBox = touchedBox || overBox(agent->transform()->position(), 0.3f);
    return agent->hasArrived();
  });
  ASSERT_TRUE(agent->hasArrived());
  EXPECT_FALSE(touchedBox);
  const glm::vec3 at = agent->transform()->position();
  // Nothing stands between the agent and its goal once it is past the box, so the straight
  // distance and the path left over should both equal the stopping distance.
  EXPECT_NEAR(glm::distance(at, glm::vec3(8, 0, 0)), 1.5f, 0.12f);
  EXPECT_NEAR(agent->remainingDistance(), 1.5f, 0.12f);
  EXPECT_NEAR(at.y, 0.0f, 0.25f);
  // A dot product of 0.95 allows about 18 degrees between facing and walking.
  EXPECT_GT(glm::dot(agent->transform()->forward(), heading), 0.95f)
      << "turned to face the way it walked";
}

TEST_F(NavMeshAgentTest, ADisabledAgentLeavesItsObjectAlone) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  NavMeshAgent* walker = spawn({-8, 0, 8}, "walker");
  NavMeshAgent* idle = spawn({-8, 0, -8}, "idle");
  idle->setEnabled(false);
  EXPECT_FALSE(idle->isOnNavMesh());
  // Disabling takes the agent out of the crowd at once, with no frame in between, which leaves the
  // walker alone in it.
  EXPECT_EQ(nav->crowd()->agentCount(), 1);
  EXPECT_FALSE(idle->setDestination({8, 0, -8}));
  walker->setDestination({8, 0, 8});
  engine.runFrames(60);
  EXPECT_EQ(idle->transform()->position(), glm::vec3(-8, 0, -8));
  EXPECT_EQ(idle->velocity(), glm::vec3(0.0f));

  // Disabled half-way, the walker stands where it was, and the game may move it freely.
  const glm::vec3 halfWay = walker->transform()->position();
  EXPECT_GT(halfWay.x, -7.0f);
  walker->setEnabled(false);
  EXPECT_EQ(nav->crowd()->agentCount(), 0);
  engine.runFrames(30);
  // Compared exactly: while the agent is disabled nothing may write the position, not even a small
  // correction. The point three units up in the air, set below, tests the same for height.
  EXPECT_EQ(walker->transform()->position(), halfWay);
  walker->transform()->setPosition({0, 3, 9});
  engine.runFrames(2);
  EXPECT_EQ(walker->transform()->position(), glm::vec3(0, 3, 9));

  // Enabled again, it starts from where it stands, with no destination.
  walker->setEnabled(true);
  EXPECT_TRUE(walker->isOnNavMesh());
  EXPECT_FALSE(walker->hasPath());
  engine.runFrames(2);
  EXPECT_NEAR(walker->transform()->position().x, 0.0f, 0.01f);
  EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.25f) << "put down on the ground";
}

TEST_F(NavMeshAgentTest, AgentsMoveOnScaledTime) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  struct Case {
    double scale;
    float least, most;  // distance walked in one second of real time
  };
  // At scale 0.001 the 60 frames amount to a thousandth of a second of game time, in which even
  // 3.6 units a second covers less than 0.004 units.
  for (const Case c : {Case{1.0, 2.0f, 3.6f}, Case{0.001, 0.0f, 0.01f}}) {
    NavMeshAgent* agent = spawn({-8, 0, 8});
    agent->setDestination({8, 0, 8});
    engine.runFrame();  // the path search
    const glm::vec3 from = agent->transform()->position();
    Time::setTimeScale(float(c.scale));
    engine.runFrames(60);
    // The scale is set through Time and not through this engine, so it is put back before the
    // checks and does not carry over into the next case.
    Time::setTimeScale(1.0f);
    const float walked = glm::distance(agent->transform()->position(), from);
    EXPECT_GE(walked, c.least) << "time scale " << c.scale;
    EXPECT_LE(walked, c.most) << "time scale " << c.scale;
    engine.destroy(agent->gameObject());
    engine.runFrame();
  }
}

TEST_F(NavMeshAgentTest, WithoutAMeshAgentsStayPutWithOneLogLineUntilAMeshIsBuilt) {
  NavMeshAgent* first = spawn({-8, 0, 8});
  NavMeshAgent* second = spawn({-8, 0, -8});
  // The call returns false, yet the point is remembered: further down both agents reach x = 8
  // without being sent again.
  EXPECT_FALSE(first->setDestination({8, 0, 8}));
  EXPECT_FALSE(second->setDestination({8, 0, -8}));
  engine.runFrames(30);
  EXPECT_EQ(first->transform()->position(), glm::vec3(-8, 0, 8));
  EXPECT_FALSE(first->isOnNavMesh());
  EXPECT_FALSE(first->hasPath());
  EXPECT_EQ(first->remainingDistance(), 0.0f);
  EXPECT_EQ(log.count("no navigation mesh"), 1) << "one line for the scene, not per agent";

  // The destination asked for is taken up once there is a mesh.
  ASSERT_TRUE(nav->build(fieldWithBox()));
  // Holds before another frame runs, so build itself places the agents that were waiting for a
  // mesh.
  EXPECT_TRUE(first->isOnNavMesh());
  runUntil(10.0, [&] { return first->hasArrived() && second->hasArrived(); });
  EXPECT_NEAR(first->transform()->position().x, 8.0f, 0.1f);
  EXPECT_NEAR(second->transform()->position().x, 8.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshStaysPutAndSaysSoOnce) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  // The field ends at x = 12, which leaves this agent 48 units from the nearest ground.
  NavMeshAgent* lost = spawn({60, 0, 0}, "lost");
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->setDestination({8, 0, 8}));
  engine.runFrames(10);
  EXPECT_EQ(lost->transform()->position(), glm::vec3(60, 0, 0));
  // A new mesh is another chance to place the agent and to report the failure again, but the count
  // must stay at one.
  ASSERT_TRUE(nav->build(fieldWithBox()));
  EXPECT_EQ(log.count("'lost' is not near the navigation mesh"), 1);
}

TEST(NavMeshAgentAlone, AnEngineWithoutNavigationLeavesTheAgentAloneAndSaysSo) {
  LogLines log;
  Engine engine;
  GameObject* object = engine.createObject("stray");
  auto* agent = object->addComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->setDestination({1, 0, 1}));
  // Turning the agent off and on gives it a second occasion to complain, and the single log line
  // has to survive that.
  agent->setEnabled(false);
  agent->setEnabled(true);
  engine.runFrames(5);
  EXPECT_EQ(object->transform()->position(), glm::vec3(0.0f));
  EXPECT_EQ(log.count("has no navigation system"), 1);
}

TEST_F(NavMeshAgentTest, ObjectsPutElsewhereByTheGameTakeTheirAgentAlong) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  NavMeshAgent* agent = spawn({-8, 0, 8});
  agent->setDestination({8, 0, 8});
  engine.runFrames(10);
  // The move is made behind the agent's back, straight on the transform. Had the agent kept its
  // old place it would have over 15 units to go, and three seconds at 3.6 units a second cover
  // 10.8.
  agent->transform()->setPosition({5, 0, 8});
  runUntil(3.0, [&] { return agent->hasArrived(); });
  EXPECT_TRUE(agent->hasArrived()) << "three units left from where it was put";
  EXPECT_NEAR(agent->transform()->position().x, 8.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, StopStandsAtOnceAndResumeWalksOn) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  NavMeshAgent* agent = spawn({-8, 0, 8});
  agent->setDestination({8, 0, 8});
  engine.runFrames(30);
  agent->stop();
  EXPECT_TRUE(agent->isStopped());
  const glm::vec3 at = agent->transform()->position();
  engine.runFrames(30);
  // Exact equality rules out coasting to a halt after stop. The destination is kept meanwhile,
  // since resume alone brings the agent to it.
  EXPECT_EQ(agent->transform()->position(), at);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  agent->resume();
  runUntil(10.0, [&] { return agent->hasArrived(); });
  EXPECT_NEAR(agent->transform()->position().x, 8.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, CopiesOfATemplateTakeItsSettingsButNotItsPath) {
  ASSERT_TRUE(nav->build(fieldWithBox()));
  NavMeshAgent* original = spawn({-8, 0, 8});
  original->setSpeed(5.0f);
  original->setStoppingDistance(2.0f);
  original->setAngularSpeed(360.0f);
  original->updateRotation = false;
  original->setDestination({8, 0, 8});
  // Puts the original under way, so there is a path that the copy could wrongly take over.
  engine.runFrames(5);

  GameObject* copy =
      engine.instantiate(*original->gameObject(), glm::vec3(-8, 0, -8), glm::quat(1, 0, 0, 0));
  auto* agent = copy->getComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->speed(), 5.0f);
  EXPECT_EQ(agent->stoppingDistance(), 2.0f);
  EXPECT_EQ(agent->angularSpeed(), 360.0f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_FALSE(agent->hasPath());
  engine.runFrames(2);
  EXPECT_TRUE(agent->isOnNavMesh());
  // The original walks along z = 8, so a copy that shared its place in the crowd would be pulled
  // away from z = -8.
  EXPECT_NEAR(copy->transform()->position().z, -8.0f, 0.01f) << "placed where the copy is";
  EXPECT_EQ(nav->crowd()->agentCount(), 2);
}

TEST_F(NavMeshAgentTest, ASceneChangeDropsTheMeshAndTheCrowd) {
  // This scene creates an agent and no collider, so loading it gives the navigation system no
  // ground to collect.
  engine.scenes().addScene("field", [](Engine& e) {
    GameObject* object = e.createObject("deer");
    object->addComponent<NavMeshAgent>();
  });
  engine.scenes().addScene("empty", [](Engine&) {});
  ASSERT_TRUE(nav->build(fieldWithBox()));
  // Shows that there was a crowd, so the null found after the load means it was dropped.
  ASSERT_NE(nav->crowd(), nullptr);
  engine.scenes().load("empty");
  engine.runFrame();
  EXPECT_EQ(nav->mesh(), nullptr);
  EXPECT_EQ(nav->crowd(), nullptr);

  // A scene with no colliders has nothing to walk, and its agents stay put.
  engine.scenes().load("field");
  engine.runFrames(3);
  EXPECT_EQ(nav->mesh(), nullptr);
  auto* agent = engine.findObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FALSE(agent->isOnNavMesh());
}

}  // namespace
}  // namespace engine
