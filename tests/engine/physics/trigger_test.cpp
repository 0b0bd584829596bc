/*
 * Checks when the engine reports a collider as entering a trigger, by changing the scene between
 * frames and reading what was written to a journal shared by the logs on the objects. A trigger
 * box and a moving collider each write a line only if they carry a log, so the expected text also
 * shows which side was told. Nothing is reported at the moment of a change: a test has to run a
 * frame before it looks. The journal keeps its lines until a test clears it, and clearing it does
 * not make the engine forget who is inside.
 */
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Writes "<own object> < <other collider's object>" for every trigger entry it is told of.
class TriggerLog final : public Behaviour {
  ENGINE_COMPONENT(TriggerLog)
  std::vector<std::string>* journal = nullptr;
  // Optional hook, run after the line is written, so an entry stays in the journal even when the
  // hook destroys the object that entered.
  std::function<void(Collider&)> onEnter;

 protected:
  void onTriggerEnter(Collider& other) override {
    journal->push_back(name() + "<" + other.name());
    if (onEnter) onEnter(other);
  }
};

class TriggerTest : public PhysicsTest {
 protected:
  // Hands over the journal straight after adding the log, because onTriggerEnter() uses the
  // pointer without checking it. An object without a log can still enter a trigger, but then only
  // the trigger's line appears, as in "zone<deer" alone.
  TriggerLog* listen(Component* on) {
    auto* log = on->gameObject()->addComponent<TriggerLog>();
    log->journal = &journal;
    return log;
  }
  BoxCollider* zone(vec3 position, vec3 size) {
    BoxCollider* trigger = box("zone", position, size, 2);
    trigger->setTrigger(true);
    listen(trigger);
    return trigger;
  }
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(TriggerTest, EntryIsToldOnceToBothSidesAndAgainAfterLeaving) {
  zone(vec3(0.0f), vec3(4.0f));
  SphereCollider* deer = sphere("deer", vec3(10, 0, 0), 0.5f);
  listen(deer);
  engine.runFrames(2);
  EXPECT_TRUE(journal.empty());

  // The zone spans -2 to 2 on each axis, so x = 1 is well inside. Three frames pass, yet each side
  // gets one line.
  deer->transform()->setPosition(vec3(1, 0, 0));
  engine.runFrames(3);
  EXPECT_EQ(journal, (Journal{"zone<deer", "deer<zone"}));

  deer->transform()->setPosition(vec3(-1, 0, 0));
  engine.runFrame();
  EXPECT_EQ(journal.size(), 2u) << "moving about inside is not a new entry";

  // The frame run out here is what ends the overlap. Without it both moves would fall between two
  // looks by the physics, and the return would not count as an entry.
  deer->transform()->setPosition(vec3(10, 0, 0));
  engine.runFrame();
  deer->transform()->setPosition(vec3(0, 0, 0));
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<deer", "deer<zone", "zone<deer", "deer<zone"}));
}

TEST_F(TriggerTest, EntriesArriveAfterAPhysicsStep) {
  zone(vec3(0.0f), vec3(4.0f));
  SphereCollider* deer = sphere("deer", vec3(0.0f), 0.5f);
  EXPECT_TRUE(journal.empty()) << "not while the collider is being added";
  // Slows game time so far that three frames add next to nothing to it and no fixed step falls
  // due, although the sphere already lies in the zone.
  engine.time().timeScale = 1e-7;
  engine.runFrames(3);
  EXPECT_TRUE(journal.empty()) << "no fixed step ran";
  engine.time().timeScale = 1.0;
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<deer"}));
  (void)deer;
}

TEST_F(TriggerTest, DisabledCollidersAreIgnoredUntilEnabled) {
  BoxCollider* trigger = zone(vec3(0.0f), vec3(4.0f));
  SphereCollider* deer = sphere("deer", vec3(10, 0, 0), 0.5f);
  // The deer is disabled while still outside and only then moved in, so that enabling it is the
  // sole change that can cause the entry.
  deer->setEnabled(false);
  deer->transform()->setPosition(vec3(0.0f));
  engine.runFrames(2);
  EXPECT_TRUE(journal.empty());
  deer->setEnabled(true);
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<deer"})) << "enabled inside counts as entering";

  journal.clear();
  trigger->setEnabled(false);
  // The deer goes through a full disable and enable while the trigger is off. That would be a new
  // entry for a working trigger, so the empty journal shows the trigger's own state counts.
  deer->setEnabled(false);
  engine.runFrame();
  deer->setEnabled(true);
  engine.runFrame();
  EXPECT_TRUE(journal.empty()) << "a disabled trigger reports nothing";
  // Enabling the trigger around a collider that is already inside counts as an entry too, just as
  // enabling the collider did.
  trigger->setEnabled(true);
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<deer"}));

  journal.clear();
  deer->gameObject()->setActive(false);
  engine.runFrame();
  deer->gameObject()->setActive(true);
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<deer"})) << "reactivated inside is a new entry";
}

TEST_F(TriggerTest, ShapesMustTouchNotJustTheirBounds) {
  struct Case {
    const char* name;
    // Called within the loop below, so each shape is created only after the previous case's
    // objects are gone.
    std::function<void(TriggerTest&)> build;
    bool enters;
  };
  const Case cases[] = {
      {"sphere near a box corner, bounds overlapping",
       [](TriggerTest& t) { t.sphere("deer", vec3(2.6f, 2.6f, 0), 0.8f); }, false},
      {"sphere touching a box face",
       [](TriggerTest& t) { t.sphere("deer", vec3(2.7f, 0, 0), 0.8f); }, true},
      {"box turned 45 degrees beside the corner",
       [](TriggerTest& t) {
         BoxCollider* b = t.box("deer", vec3(3.3f, 3.3f, 0), vec3(1.0f));
         b->transform()->setEulerAngles(vec3(0, 0, 45));
       },
       false},
      {"box turned 45 degrees into the corner",
       [](TriggerTest& t) {
         // The turned box has a flat side towards the corner, 0.5 from its centre. The corner at
         // (2, 2) is 0.3 * sqrt(2) = 0.42 away, so the box reaches over it.
         BoxCollider* b = t.box("deer", vec3(2.3f, 2.3f, 0), vec3(1.0f));
         b->transform()->setEulerAngles(vec3(0, 0, 45));
       },
       true},
      {"capsule lying past the corner",
       [](TriggerTest& t) {
         auto* c = t.object("deer", vec3(3.0f, 3.0f, 0))->addComponent<CapsuleCollider>();
         c->setRadius(0.3f);
         c->setHeight(3.0f);
         c->setDirection(2);
       },
       false},
      {"capsule lying across the top",
       [](TriggerTest& t) {
         // With a radius of 0.3 the capsule's underside is at y = 1.9, just below the zone's top
         // face at 2.
         auto* c = t.object("deer", vec3(0, 2.2f, 0))->addComponent<CapsuleCollider>();
         c->setRadius(0.3f);
         c->setHeight(8.0f);
         c->setDirection(0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* o : engine.objects()) engine.destroy(o);
    // Lets the removals take effect before the journal is cleared, so that nothing from the last
    // case is counted in this one.
    engine.runFrame();
    journal.clear();
    zone(vec3(0.0f), vec3(4.0f));
    c.build(*this);
    engine.runFrame();
    EXPECT_EQ(!journal.empty(), c.enters);
  }
}

TEST_F(TriggerTest, MovingTriggerEntersStillColliders) {
  BoxCollider* trigger = zone(vec3(0, 0, 20), vec3(2.0f));
  box("rock", vec3(0.0f), vec3(1.0f));
  engine.runFrame();
  EXPECT_TRUE(journal.empty());
  // The trigger now spans x from -0.5 to 1.5 and covers the rock. The rock has no log, hence the
  // single line.
  trigger->transform()->setPosition(vec3(0.5f, 0, 0));
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<rock"}));
}

TEST_F(TriggerTest, TerrainAndMeshesEnterToo) {
  terrain(vec3(-20, 0, -20), 40.0f, 5, [](float x, float) { return x * 0.25f; });
  auto* mesh = object("ledge", vec3(0, 0, 10))->addComponent<MeshCollider>();
  mesh->setMesh({vec3(-1, 5, -1), vec3(1, 5, -1), vec3(0, 5, 1)}, {0, 1, 2});
  auto* ball = object("zone", vec3(0, 3, 0))->addComponent<SphereCollider>();
  ball->setTrigger(true);
  listen(ball);
  engine.runFrame();
  EXPECT_TRUE(journal.empty()) << "3 m above the slope";
  ball->transform()->setPosition(vec3(0, 0.2f, 0));
  engine.runFrame();
  // Lifts the ball off the terrain and puts its centre 0.3 above the ledge's only triangle, which
  // lies at y = 5 and z = 10.
  ball->transform()->setPosition(vec3(0, 5.3f, 10));
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<terrain", "zone<ledge"}));
}

TEST_F(TriggerTest, ControllersAndRigidBodiesEnter) {
  zone(vec3(0.0f), vec3(4.0f));
  auto* walker = object("walker", vec3(-6, 0, 0))->addComponent<CharacterController>();
  listen(walker);
  engine.runFrame();
  // Ten moves of 0.5 within one frame take the walker from x = -6 to -1, past the zone's side at
  // -2.
  for (int i = 0; i < 10; ++i) walker->move(vec3(0.5f, 0, 0));
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<walker", "walker<zone"}));

  // The walker is still inside and is not reported again, so the stone's entry is the only new
  // line.
  journal.clear();
  SphereCollider* stone = sphere("stone", vec3(0, 5, 0), 0.2f);
  stone->gameObject()->addComponent<Rigidbody>();
  engine.runFrames(60);
  EXPECT_EQ(journal, (Journal{"zone<stone"})) << "falls in once and keeps falling through";
}

// A step too short to move the controller in the ray tree still carries it into the pad.
TEST_F(TriggerTest, ControllersEnterMeshTriggersAfterShortSteps) {
  auto* pad = object("pad")->addComponent<MeshCollider>();
  pad->setMesh({vec3(-2.45f, 0.5f, -2), vec3(2, 0.5f, -2), vec3(2, 0.5f, 2), vec3(-2.45f, 0.5f, 2)},
               {0, 1, 2, 0, 2, 3});
  pad->setTrigger(true);
  listen(pad);
  auto* walker = object("walker", vec3(-8, 0, 0))->addComponent<CharacterController>();
  engine.runFrame();
  // Five moves of 1 bring the walker from x = -8 to -3. Its side is 0.5 further on, at -2.5, and
  // the pad begins at -2.45.
  for (int i = 0; i < 5; ++i) {
    walker->move(vec3(1, 0, 0));
    engine.runFrame();
  }
  EXPECT_TRUE(journal.empty()) << "its side 0.05 m short of the pad";
  // Carries the walker's side to x = -2.2, which is 0.25 over the pad's edge.
  walker->move(vec3(0.3f, 0, 0));
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"pad<walker"}));
}

TEST_F(TriggerTest, HooksMayDisableOrDestroyColliders) {
  BoxCollider* trigger = zone(vec3(0.0f), vec3(4.0f));
  SphereCollider* first = sphere("first", vec3(0.0f), 0.5f);
  SphereCollider* second = sphere("second", vec3(0.5f, 0, 0), 0.5f);
  listen(first);
  listen(second);
  // Runs while entries of the same step are still being handed out: both spheres are inside, and
  // the second's turn has yet to come.
  trigger->gameObject()->getComponent<TriggerLog>()->onEnter = [&](Collider& other) {
    if (other.name() == "first") {
      second->setEnabled(false);
      engine.destroy(other.gameObject());
    }
  };
  engine.runFrame();
  EXPECT_EQ(journal, (Journal{"zone<first", "first<zone"}))
      << "the second was disabled before its turn; the first is told as it goes";
  // Another frame shows that the skipped entry was dropped, not put off.
  engine.runFrame();
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TriggerTest, CollidersOnTheTriggersOwnObjectAreNotEntries) {
  BoxCollider* trigger = zone(vec3(0.0f), vec3(4.0f));
  // This sphere overlaps the trigger box completely, but both sit on one object, so no entry is
  // due.
  trigger->gameObject()->addComponent<SphereCollider>();
  engine.runFrame();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine::testing
