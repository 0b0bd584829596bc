#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"

namespace engine {
namespace {

enum class Way { SequenceScaled, SequenceReal, CallScaled, CallReal };

// A behaviour that begins one wait in the per-frame step of every frame from 1 to
// `lastStart` and journals, for each, the frame it began in and the frame it ended in.
class WaitJournal : public Behaviour {
  ENGINE_COMPONENT(WaitJournal)
  Way way = Way::SequenceScaled;
  double seconds = 1.0;
  std::uint64_t lastStart = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ended;

 protected:
  void update() override {
    const std::uint64_t frame = Time::frameCount();
    if (frame > lastStart) return;
    switch (way) {
      case Way::SequenceScaled:
      case Way::SequenceReal:
        startSequence(wait(frame));
        break;
      case Way::CallScaled:
      case Way::CallReal:
        invoke(
            "wait" + std::to_string(frame), seconds, [this, frame] { note(frame); },
            way == Way::CallReal);
        break;
    }
  }

 private:
  Sequence wait(std::uint64_t began) {
    co_await (way == Way::SequenceReal ? waitRealSeconds(seconds) : waitSeconds(seconds));
    note(began);
  }
  void note(std::uint64_t began) { ended.emplace_back(began, Time::frameCount()); }
};

struct WaitCase {
  Way way;
  double seconds;
  float scale;
  // On the 1/60 s clock a wait begun in frame N ends in frame N + frames, whatever N is.
  std::uint64_t frames;
};

class WaitTiming : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTiming, AWaitEndsInTheFrameItsTimeIsReachedWhateverFrameItBeganIn) {
  const WaitCase c = GetParam();
  Engine engine;
  Time::setTimeScale(c.scale);
  auto* journal = engine.createObject("journal")->addComponent<WaitJournal>();
  journal->way = c.way;
  journal->seconds = c.seconds;
  journal->lastStart = 300;
  engine.runFrames(int(journal->lastStart + c.frames + 2));
  ASSERT_EQ(journal->ended.size(), journal->lastStart);
  for (const auto& [began, endedIn] : journal->ended) {
    EXPECT_EQ(endedIn, began + c.frames) << "began in frame " << began;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, WaitTiming,
    ::testing::Values(
        WaitCase{Way::SequenceScaled, 1.0, 0.5f, 120}, WaitCase{Way::CallScaled, 1.0, 0.5f, 120},
        WaitCase{Way::SequenceScaled, 2.0, 1.0f, 120}, WaitCase{Way::CallScaled, 2.5, 1.0f, 150},
        WaitCase{Way::SequenceScaled, 3.0, 1.0f, 180},
        WaitCase{Way::SequenceScaled, 5.0, 1.0f, 300}, WaitCase{Way::CallScaled, 0.1, 0.25f, 24},
        WaitCase{Way::CallScaled, 0.002, 0.001f, 120}, WaitCase{Way::SequenceScaled, 1.0, 2.0f, 30},
        WaitCase{Way::SequenceReal, 4.0, 0.5f, 240}, WaitCase{Way::CallReal, 1.0, 0.001f, 60},
        WaitCase{Way::SequenceReal, 5.0, 1.0f, 300}, WaitCase{Way::CallReal, 2.5, 0.0001f, 150}));

// The wait of the example, begun in frame 1, pinned on its own.
TEST(WaitTiming, OneScaledSecondAtHalfSpeedBegunInFrameOneEndsInFrame121) {
  Engine engine;
  Time::setTimeScale(0.5f);
  auto* journal = engine.createObject("journal")->addComponent<WaitJournal>();
  journal->lastStart = 1;
  engine.runFrames(130);
  ASSERT_EQ(journal->ended.size(), 1u);
  EXPECT_EQ(journal->ended[0], (std::pair<std::uint64_t, std::uint64_t>{1, 121}));
}

}  // namespace
}  // namespace engine
