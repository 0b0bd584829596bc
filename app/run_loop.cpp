#include "app/run_loop.h"

#include <algorithm>
#include <thread>

#include "app/display.h"
#include "core/engine.h"
#include "input/input_system.h"
#include "render/quality_settings.h"

namespace app {

RunLoop::RunLoop(engine::Engine& engine, Display* display, std::unique_ptr<RunMode> mode)
    : engine_(engine), display_(display), mode_(std::move(mode)) {}

RunLoop::~RunLoop() = default;

bool RunLoop::step() {
  if (over_) return false;
  if (!mode_->beforeFrame()) {
    end();
    return false;
  }
  // Events are pushed between frames; the frame's first step takes them. The built-in
  // player's own taps are the only input of its runs.
  if (display_ && mode_->playerAtControls() &&
      !display_->pollEvents(engine::InputSystem::of(engine_))) {
    end();
    return false;
  }
  const auto started = std::chrono::steady_clock::now();
  engine_.runFrame();
  if (mode_->playerAtControls()) {
    // A player watching: the picture shrinks while frames run long, grows while they are short.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    engine::QualitySettings::setAutoScale(renderScale_.addFrame(took.count()));
  }
  mode_->afterFrame();
  return true;
}

void RunLoop::end() {
  over_ = true;
  status_ = mode_->finish();
}

FramePacer::FramePacer(double frameSeconds)
    : frameLength_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(frameSeconds))),
      next_(std::chrono::steady_clock::now()) {}

void FramePacer::wait() {
  next_ = std::max(next_ + frameLength_, std::chrono::steady_clock::now() - frameLength_);
  std::this_thread::sleep_until(next_);
}

}  // namespace app
