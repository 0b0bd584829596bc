#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
struct PageFrames {
  FramePace pace;
  std::function<bool()> frame;
  std::function<void()> finished;
};

void onAnimationFrame(void* data) {
  auto* run = static_cast<PageFrames*>(data);
  // A fast run leaves a few milliseconds of each refresh to the page itself.
  const double until = emscripten_get_now() + (run->pace == FramePace::Fast ? 12.0 : 0.0);
  do {
    if (!run->frame()) {
      emscripten_cancel_main_loop();
      run->finished();
      delete run;
      return;
    }
  } while (emscripten_get_now() < until);
}
#endif

}  // namespace

void runEachFrame(FramePace pace, std::function<bool()> frame, std::function<void()> finished) {
#ifdef __EMSCRIPTEN__
  auto* run = new PageFrames{pace, std::move(frame), std::move(finished)};
  emscripten_set_main_loop_arg(onAnimationFrame, run, 0, true);
#else
  using Clock = std::chrono::steady_clock;
  const auto frameLength =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto next = Clock::now();
  while (frame()) {
    if (pace != FramePace::RealTime) continue;
    // After a stall, carry on from now rather than racing to catch up.
    next = std::max(next + frameLength, Clock::now() - frameLength);
    std::this_thread::sleep_until(next);
  }
  finished();
#endif
}

}  // namespace app
