#pragma once

#include <cstdint>
#include <vector>

#include "input/input_event.h"

namespace engine {

// Class representing a script of timed input events, for tests and the autoplay player.
// Each event comes due at a moment of real time (seconds since the engine started, so a
// time scale of 0.001 does not hold a tap back); the input system moves due events into
// its queue at the start of the frame, where they take the very path a window's events take.
// Events due at the same moment keep the order they were added in.
class ScriptedInput {
 public:
  // Adds an event due `delay` seconds of real time after `now` (0: the next frame).
  void add(double now, double delay, InputEvent event);
  // A press and release at `position`, the release one frame (`frame` seconds) later.
  void tap(double now, vec2 position, double delay = 0.0, double frame = 1.0 / 60.0,
           int pointer = 0);
  // A press at `from`, `steps` moves spread evenly over `duration` seconds ending at `to`,
  // then a release at `to` in the frame after the last move.
  void drag(double now, vec2 from, vec2 to, double duration, int steps, double delay = 0.0,
            double frame = 1.0 / 60.0, int pointer = 0);

  // Removes and returns, in order, every event due at or before `now`.
  std::vector<InputEvent> takeDue(double now);
  bool empty() const { return events_.empty(); }
  std::size_t pending() const { return events_.size(); }
  void clear() { events_.clear(); }

 private:
  struct Timed {
    double due;
    std::uint64_t order;
    InputEvent event;
  };
  std::vector<Timed> events_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
