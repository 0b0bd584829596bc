/*
 * Covers the seeded random source and the loading of scenes. The random tests seed the shared
 * generator and check bounds over many draws. The scene tests share a fixture that registers three
 * scenes whose builders note their names, so a test can tell which were built and how often. A
 * load is only a request until a frame has run, so runFrame stands between the request and the
 * checks of its outcome.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"

namespace engine {
namespace {

TEST(RandomRange, IntegerBoundIsExclusiveAndEmptyRangeGivesTheLowerBound) {
  Random::seed(1);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(Random::range(5, 5), 5);
  // An empty range gives its first argument, which here is the larger one: 7 and not 2.
  EXPECT_EQ(Random::range(7, 2), 7);
  EXPECT_EQ(Random::range(-3, -2), -3);
}

TEST(RandomRange, RealBoundsAreInclusiveAndSeedsRepeat) {
  EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
  Random::seed(99);
  // Each starts at the opposite end, so draws between 0 and 1 move them towards the smallest and
  // largest value seen.
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  Random::seed(42);
  const float first = Random::range(-10.0f, 10.0f);
  Random::seed(42);
  EXPECT_EQ(Random::range(-10.0f, 10.0f), first);
  const quat q = Random::rotation();
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker)
};

struct SceneFixture : ::testing::Test {
  Engine engine;
  std::vector<std::string> built;
  void SetUp() override {
    for (const char* name : {"Start", "MainMenu", "Game_Play"}) {
      // name points to a string literal, so the captured pointer stays valid however late the
      // builder runs.
      engine.scenes().addScene(name, [this, name](Engine& e) {
        built.push_back(name);
        e.createObject(std::string(name) + ".root")->addComponent<Marker>();
      });
    }
  }
};

TEST_F(SceneFixture, LoadsHappenAtTheEndOfTheFrameAndKeepPersistentObjects) {
  ASSERT_TRUE(engine.scenes().load(0));
  engine.runFrame();
  EXPECT_EQ(engine.scenes().activeName(), "Start");
  GameObject* manager = engine.createObject("ads");
  // Without this mark the object would go the way of Start.root, whose reference is empty after
  // the load.
  engine.keepOnSceneChange(manager);
  Ref<GameObject> startRoot(engine.find("Start.root"));
  ASSERT_TRUE(startRoot);

  ASSERT_TRUE(engine.scenes().load("MainMenu"));
  EXPECT_EQ(engine.scenes().activeName(), "Start") << "not before the frame ends";
  engine.runFrame();
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
  EXPECT_FALSE(startRoot);
  EXPECT_NE(engine.find("ads"), nullptr);
  EXPECT_NE(engine.find("MainMenu.root"), nullptr);

  ASSERT_TRUE(engine.scenes().reloadActive());
  engine.runFrame();
  EXPECT_EQ(built, (std::vector<std::string>{"Start", "MainMenu", "MainMenu"}));
}

TEST_F(SceneFixture, UnknownScenesAreRefusedWithALogLine) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so it has to be removed before the test returns.
  const int sink =
      Log::addSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
  Log::setStderr(false);
  EXPECT_FALSE(engine.scenes().load(7));
  EXPECT_FALSE(engine.scenes().load("Nowhere"));
  EXPECT_EQ(engine.scenes().loadAsync("Nowhere"), nullptr);
  Log::setStderr(true);
  Log::removeSink(sink);
  EXPECT_EQ(lines.size(), 3u);
  engine.runFrame();
  // An index of -1 means that no scene is active; the refused requests left nothing for the frame
  // to carry out.
  EXPECT_EQ(engine.scenes().activeIndex(), -1);
}

TEST_F(SceneFixture, AsyncLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
  auto load = engine.scenes().loadAsync("Game_Play");
  ASSERT_NE(load, nullptr);
  // Cleared before a frame runs. Ten frames then neither build the scene nor take the progress
  // past 0.9, and one more is enough once activation is allowed.
  load->allowActivation = false;
  engine.runFrames(10);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(built.empty());
  load->allowActivation = true;
  engine.runFrame();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine.scenes().activeName(), "Game_Play");
}

}  // namespace
}  // namespace engine
