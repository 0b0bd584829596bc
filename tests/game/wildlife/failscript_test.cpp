/*
 * Walks tagged bodies into a fail volume and counts the failure events that result. Each test
 * builds a world, the interface that records the events and a zone, runs one frame, sets whether
 * the level is being played and then moves the walkers. Whether a crossing fails the level depends
 * on the kind of zone, the walker's tag and that playing flag.
 */
#include "wildlife/failscript.h"

#include <gtest/gtest.h>

#include "content/BorderBuilder.h"
#include "interface_probe.h"
#include "state/Global_Scripts.h"
#include "wildlife_fixture.h"

namespace game {
namespace {

// A walker that crosses the line z = 100 into the fail volume beyond it.
engine::CharacterController* walker(engine::Engine& engine, const char* tag, float x) {
  engine::Engine::BuildScope build(engine);
  engine::GameObject* object = engine.createObject(tag);
  object->setTag(tag);
  object->transform()->setPosition({x, 0, 90});
  auto* body = object->addComponent<engine::CharacterController>();
  body->setCenter({0, 1, 0});
  return body;
}

void walkIn(engine::Engine& engine, engine::CharacterController& body) {
  // Thirty half-metre steps carry the body from z = 90 to 105. Running a frame after each step
  // lets the engine see the crossing as it happens.
  for (int i = 0; i < 30; ++i) {
    body.move({0, 0, 0.5f});
    engine.runFrame();
  }
}

TEST(FailZoneTest, WhoFailsTheLevelByCrossingWhichBorder) {
  // An escape zone fails for an Enemy but not for the Player, a route zone for both but not for an
  // untagged body, and neither while the level is not being played.
  const struct {
    const char* kind;
    const char* tag;
    bool playing;
    bool fails;
  } cases[] = {
      {"escape", "Enemy", true, true},    {"escape", "Player", true, false},
      {"route", "Player", true, true},    {"route", "Enemy", true, true},
      {"route", "Untagged", true, false}, {"escape", "Enemy", false, false},
      {"route", "Player", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.tag + (c.playing ? " playing" : " not playing"));
    // Building a world resets static state, so the interface with its analytics switch has to be
    // added afterwards.
    testing::WildlifeWorld world;
    testing::addInterface(world.engine, 1);
    {
      engine::Engine::BuildScope build(world.engine);
      BorderBuilder::failZone(world.engine, FailZone{c.kind, {0, 110}, {300, 20}},
                              testing::flatShape(), nullptr);
    }
    engine::CharacterController* body = walker(world.engine, c.tag, 0.0f);
    world.engine.runFrame();
    // Set after the first frame so that nothing run at start-up can override it.
    Global_Scripts::GameStarted = c.playing;
    walkIn(world.engine, *body);
    EXPECT_GT(body->transform()->position().z, 101.0f) << "the border does not block";
    EXPECT_EQ(testing::eventCount("GP_Fail_"), c.fails ? 1 : 0);
  }
}

TEST(FailZoneTest, ASecondEscapeAfterTheFailureDoesNotFailAgain) {
  testing::WildlifeWorld world;
  testing::addInterface(world.engine, 1);
  {
    engine::Engine::BuildScope build(world.engine);
    BorderBuilder::failZone(world.engine, FailZone{"escape", {0, 110}, {300, 20}},
                            testing::flatShape(), nullptr);
  }
  // The walkers stand 40 m apart, both within the zone's 300 m width, so they cross separately and
  // do not touch.
  engine::CharacterController* first = walker(world.engine, "Enemy", -20.0f);
  engine::CharacterController* second = walker(world.engine, "Enemy", 20.0f);
  world.engine.runFrame();
  Global_Scripts::GameStarted = true;
  walkIn(world.engine, *first);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1);
  // The first failure ends play, and an escape while not playing does not count.
  EXPECT_FALSE(Global_Scripts::GameStarted);
  walkIn(world.engine, *second);
  EXPECT_EQ(testing::eventCount("GP_Fail_"), 1) << "the failure panel is not shown twice";
}

}  // namespace
}  // namespace game
