#pragma once

#include <chrono>
#include <memory>

#include "render/auto_render_scale.h"

namespace engine {
class Engine;
}

namespace app {

class Display;

// Class representing one way of running the game (a person playing, the built-in player, a
// preview of levels): the strategy the run loop asks around every frame.
class RunMode {
 public:
  virtual ~RunMode() = default;

  // Before each frame: does what the mode does between frames (queues the built-in player's
  // taps, counts frames); false when the run is over, and that frame is not run.
  virtual bool beforeFrame() = 0;
  // After each frame has run (and been drawn).
  virtual void afterFrame() {}
  // Once, when the run is over: the exit status.
  virtual int finish() = 0;
  // A person plays: the window's events reach the game and the frames keep to real time.
  virtual bool playerAtControls() const { return false; }
};

// Class representing the game's one run loop: each step runs one frame of the engine with
// the mode's work before and after it, and takes the window's events when a person plays.
// A desktop loop calls step until it says the run is over; a browser calls it once per
// animation frame.
class RunLoop {
 public:
  // `display` may be null (no window, nothing drawn); both it and the engine outlive the loop.
  RunLoop(engine::Engine& engine, Display* display, std::unique_ptr<RunMode> mode);
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs one frame; false once the run is over (the mode ended it, or the window closed),
  // and from then on.
  bool step();
  bool over() const { return over_; }
  // The run's exit status, once it is over.
  int status() const { return status_; }
  bool playerAtControls() const { return mode_->playerAtControls(); }

 private:
  void end();

  engine::Engine& engine_;
  Display* display_;
  std::unique_ptr<RunMode> mode_;
  engine::AutoRenderScale renderScale_;
  bool over_ = false;
  int status_ = 0;
};

// Class representing real-time pacing for a desktop loop: waits out the rest of each frame's
// sixtieth of a second.
class FramePacer {
 public:
  explicit FramePacer(double frameSeconds);
  // Sleeps until the next frame is due; after a stall it carries on from now rather than
  // racing to catch up.
  void wait();

 private:
  std::chrono::steady_clock::duration frameLength_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace app
