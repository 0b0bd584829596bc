/*
 * Runs an engine frame by frame and compares the exact sequence of lifecycle calls with what the
 * behaviours wrote into a journal. The journal is a local vector that each test hands to its
 * behaviours by pointer, so nothing is recorded until that pointer is set. Recorder entries read
 * label, step and frame number, as in "r.start@1", with frame 0 standing for the time before the
 * first frame. The tests cover building, activation, copying, destruction, the order of steps
 * within a frame and the restoring of static values.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::Recorder;

TEST(Lifecycle, ObjectBuiltActiveIsCreatedEnabledThenStartsBeforeItsFirstUpdate) {
  Engine engine;
  std::vector<std::string> journal;
  GameObject* object = engine.createObject("a");
  auto* recorder = object->addComponent<Recorder>();
  recorder->journal = &journal;  // outside a build, onCreate already ran
  engine.runFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.start@1", "r.update@1", "r.late@1", "r.update@2",
                                               "r.late@2"}))
      << "created before the journal was set, started in the first frame";

  journal.clear();
  {
    // Creation is held back until this scope closes, which is why the inner braces matter: both
    // entries carry frame 2, the last frame run, and are there before the next one begins.
    Engine::BuildScope build(engine);
    GameObject* built = engine.createObject("b");
    auto* second = built->addComponent<Recorder>();
    second->label = "b";
    second->journal = &journal;  // fields set inside a build are seen by onCreate
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"b.create@2", "b.enable@2"}));
  // Frame 3 starts "b" before "r" updates, although "r" is the older object: starting is a pass of
  // its own ahead of all updates.
  engine.runFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.create@2", "b.enable@2", "b.start@3",
                                               "r.update@3", "b.update@3", "r.late@3", "b.late@3"}))
      << "pending starts first, then updates in creation order";
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndStartsOnlyWhenEnabled) {
  Engine engine;
  std::vector<std::string> journal;
  GameObject* object;
  Recorder* recorder;
  {
    Engine::BuildScope build(engine);
    object = engine.createObject("late");
    // Deactivated before the scope closes, so closing it does not create the component.
    object->setActive(false);
    recorder = object->addComponent<Recorder>();
    recorder->journal = &journal;
  }
  engine.runFrame();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(recorder->isCreated());

  // Disabling first separates the two steps: activation then creates the behaviour, but neither
  // enables nor starts it.
  recorder->setEnabled(false);
  object->setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.create@1"}));
  engine.runFrame();
  EXPECT_EQ(journal.size(), 1u) << "a disabled behaviour never starts";

  // Enabling takes effect at once, still in frame 2, while the start waits for frame 3 and comes
  // just before the first update.
  recorder->setEnabled(true);
  engine.runFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.create@1", "r.enable@2", "r.start@3",
                                               "r.update@3", "r.late@3"}));
}

TEST(Lifecycle, CopyMadeDuringAFrameIsCreatedAtOnceAndStepsFromTheNextFrame) {
  Engine engine;
  std::vector<std::string> journal;
  GameObject* templ;
  {
    Engine::BuildScope build(engine);
    templ = engine.createObject("template");
    templ->setActive(false);
    auto* copied = templ->addComponent<Recorder>();
    copied->label = "copy";
    copied->journal = &journal;
    auto* spawner = engine.createObject("spawner")->addComponent<Recorder>();
    spawner->label = "spawner";
    // The spawner gets no journal and the template stays inactive, so every entry below comes from
    // the copy, which took over the label and the journal pointer.
    spawner->spawnOnUpdate = templ;
  }
  engine.runFrame();  // spawner starts and makes the copy in its update
  engine.runFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"copy.create@1", "copy.enable@1", "copy.start@2",
                                               "copy.update@2", "copy.late@2"}));
}

TEST(Lifecycle, ParentDeactivationDisablesChildrenAndDestroyDisablesFirst) {
  Engine engine;
  std::vector<std::string> journal;
  GameObject* parent = engine.createObject("parent");
  GameObject* child = engine.createObject("child", parent->transform());
  auto* recorder = child->addComponent<Recorder>();
  recorder->journal = &journal;

  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays set; only its state in the hierarchy follows the parent. That is
  // how it comes back when the parent does.
  EXPECT_TRUE(child->activeSelf());
  parent->setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.disable@0", "r.enable@0"}));

  journal.clear();
  Ref<Recorder> ref(recorder);
  engine.destroy(parent);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  engine.runFrame();
  EXPECT_FALSE(ref);
  // The frame can journal a start and steps before the destruction at its end, so only the last
  // two entries are pinned.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[journal.size() - 2], "r.disable@1");
  EXPECT_EQ(journal.back(), "r.destroy@1");
}

TEST(Lifecycle, FrameRunsStepsInDocumentedOrder) {
  // One behaviour records update, then a delayed call and a sequence due this frame, then
  // its late step: the scheduler sits between per-frame and after-all steps.
  class Ordered : public Behaviour {
    ENGINE_COMPONENT(Ordered)
    std::vector<std::string>* journal = nullptr;

   protected:
    void onStart() override {
      // A delay of zero still goes through the scheduler: the call comes after this frame's
      // update, not inside the start.
      invoke("call", 0.0, [this] { journal->push_back("call"); });
      startSequence(run());
    }
    Sequence run() {
      // Puts the rest off by one frame, so "sequence" lands in frame 2, in the same place between
      // update and late that "call" had in frame 1.
      co_await nextFrame();
      journal->push_back("sequence");
    }
    void update() override { journal->push_back("update"); }
    void lateUpdate() override { journal->push_back("late"); }
  };
  Engine engine;
  std::vector<std::string> journal;
  engine.createObject("o")->addComponent<Ordered>()->journal = &journal;
  engine.runFrames(2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"update", "call", "late", "update", "sequence", "late"}));
}

// Records its per-frame step; the classes below add others, with and without their own hook.
class Stepper : public Behaviour {
  ENGINE_COMPONENT(Stepper)
  std::string label;
  std::vector<std::string>* journal = nullptr;

 protected:
  // Leaves out the frame number, unlike the recorder, so the entries of one frame can be repeated
  // to form the expectation for several.
  void note(const char* step) { journal->push_back(label + "." + step); }
  void update() override { note("update"); }
};

class FixedStepper : public Stepper {
  ENGINE_COMPONENT(FixedStepper)

 protected:
  void fixedUpdate() override { note("fixed"); }
};

// No hook of its own: it is copied as a Stepper, and steps as whatever it overrides.
class UnhookedStepper : public Stepper {
 protected:
  void lateUpdate() override { note("late"); }
  void onOverlay() override { note("overlay"); }
};

TEST(Lifecycle, EveryStepAClassFillsInIsCalledInheritedOrNotInCreationOrder) {
  Engine engine;
  std::vector<std::string> journal;
  const auto add = [&](auto* stepper, const char* label) {
    stepper->label = label;
    stepper->journal = &journal;
  };
  add(engine.createObject("a")->addComponent<Stepper>(), "a");
  add(engine.createObject("b")->addComponent<FixedStepper>(), "b");
  add(engine.createObject("c")->addComponent<UnhookedStepper>(), "c");
  engine.runFrames(4);
  std::vector<std::string> perFrame;
  int fixedSteps = 0;
  for (const std::string& entry : journal) {
    // Fixed steps follow their own clock and need not come once per frame, so they are counted
    // apart and only required to occur.
    if (entry == "b.fixed") {
      ++fixedSteps;
    } else {
      perFrame.push_back(entry);
    }
  }
  EXPECT_GT(fixedSteps, 0) << "the fixed step of a class that adds one";
  // Each step runs for all objects before the next begins: three updates in creation order, then
  // late, then overlay. Four frames give 4 x 5 = 20 entries.
  const std::vector<std::string> frame{"a.update", "b.update", "c.update", "c.late", "c.overlay"};
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(perFrame, expected);
}

TEST(Lifecycle, DestroyWithDelayWaitsScaledTime) {
  Engine engine;
  GameObject* object = engine.createObject("doomed");
  Ref<GameObject> ref(object);
  engine.destroy(object, 0.5);
  Time::setTimeScale(0.5f);
  engine.runFrames(59);  // 59 frames of 1/60 s at half speed: 0.49 s of game time
  EXPECT_TRUE(ref);
  // Frame 60 brings the scaled time to 60 x 1/120 = 0.5 s, the delay itself; one frame more leaves
  // room for rounding.
  engine.runFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Statics, ResetAllRestoresRegisteredValues) {
  static int counter = 7;
  // Both are static because the registered function outlives this test and may be run by a later
  // reset. A static counter also lets the lambda reach it without a capture.
  static const StaticReset reset{[] { counter = 7; }};
  counter = 42;
  StaticReset::resetAll();
  EXPECT_EQ(counter, 7);
}

}  // namespace
}  // namespace engine
