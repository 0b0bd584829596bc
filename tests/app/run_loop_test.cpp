#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame_task.h"
#include "app/run_loop.h"
#include "app/run_modes.h"
#include "autoplay_fixture.h"
#include "state/SceneList.h"

namespace app::testing {
namespace {

class RunLoopTest : public AutoplayFixture {
 protected:
  // Waits `count` frames, noting the frame number the engine shows after each.
  FrameTask<int> waitFrames(int count) {
    for (int i = 0; i < count; ++i) {
      co_await nextFrame();
      seen.push_back(engine->time().frame);
    }
    co_return count;
  }
  // Two scripts awaited one after the other, and a step of its own between them.
  FrameTask<int> script() {
    const int first = co_await waitFrames(2);
    co_await nextFrame();
    seen.push_back(engine->time().frame);
    const int second = co_await waitFrames(3);
    co_return first * 10 + second;
  }

  std::vector<std::uint64_t> seen;
};

TEST_F(RunLoopTest, AScriptRunsBetweenTheFramesItWaitsForAndItsValueIsTheStatus) {
  const std::uint64_t start = engine->time().frame;
  RunLoop loop(*engine, nullptr, std::make_unique<ScriptMode>(script()));
  int steps = 0;
  while (loop.step()) ++steps;
  EXPECT_EQ(steps, 6) << "one frame for every wait, none after the script returned";
  EXPECT_EQ(engine->time().frame, start + 6);
  std::vector<std::uint64_t> expected;
  for (std::uint64_t frame = 1; frame <= 6; ++frame) expected.push_back(start + frame);
  EXPECT_EQ(seen, expected) << "each stretch of the script saw the frame before it done";
  EXPECT_TRUE(loop.over());
  EXPECT_EQ(loop.status(), 23);
  EXPECT_FALSE(loop.step()) << "an ended run runs no more frames";
  EXPECT_EQ(engine->time().frame, start + 6);
}

TEST_F(RunLoopTest, ScriptsRunToTheirEndOnAnEngineWithoutALoop) {
  EXPECT_EQ(runScript(*engine, script()), 23);
  EXPECT_EQ(seen.size(), 6u);
}

// A person's run: the asked number of frames of the game from its start scene, or until
// the stop comes or the game asks to quit.
TEST_F(RunLoopTest, APlayRunEndsAfterItsFramesOnAStopOrWhenTheGameQuits) {
  struct Case {
    std::optional<int> frames;
    int stopAfter;
    bool quit;
    std::uint64_t expectedFrames;
  };
  for (const Case& c : {Case{5, 100, false, 5}, Case{std::nullopt, 4, false, 4},
                        Case{std::nullopt, 100, true, 1}}) {
    const std::uint64_t start = engine->time().frame;
    int asked = 0;
    RunLoop loop(*engine, nullptr,
                 std::make_unique<PlayMode>(
                     *engine, c.frames, [&] { return ++asked > c.stopAfter; }, std::nullopt));
    while (loop.step()) {
      if (c.quit) engine->requestQuit();
    }
    EXPECT_EQ(engine->time().frame - start, c.expectedFrames);
    EXPECT_EQ(loop.status(), 0);
    EXPECT_EQ(engine->scenes().activeName(), game::SceneList::kStartName);
    EXPECT_TRUE(loop.playerAtControls());
  }
}

}  // namespace
}  // namespace app::testing
