/*
 * Holds timed events in the order they were added and sorts them only when they fall due. Taps and
 * drags are expanded into separate entries up front, so takeDue needs no notion of a gesture.
 */
#include "input/scripted_input.h"

#include <algorithm>

namespace engine {

void ScriptedInput::add(double now, double delay, InputEvent event) {
  // A negative delay counts as zero. The running number later breaks ties between equal due times.
  events_.push_back({now + std::max(0.0, delay), nextOrder_++, event});
}

void ScriptedInput::tap(double now, vec2 position, double delay, double frame, int pointer) {
  add(now, delay, InputEvent::pointerDown(position, pointer));
  add(now, delay + frame, InputEvent::pointerUp(position, pointer));
}

void ScriptedInput::drag(double now, vec2 from, vec2 to, double duration, int steps, double delay,
                         double frame, int pointer) {
  // At least one move is made, so a drag reaches `to` before its release.
  steps = std::max(steps, 1);
  add(now, delay, InputEvent::pointerDown(from, pointer));
  for (int i = 1; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    // With 4 steps over 1 second from x = 0 to x = 100, the first move comes at 0.25 s with x = 25
    // and the last at 1 s with x = 100.
    add(now, delay + duration * t, InputEvent::pointerMove(from + (to - from) * t, pointer));
  }
  add(now, delay + duration + frame, InputEvent::pointerUp(to, pointer));
}

std::vector<InputEvent> ScriptedInput::takeDue(double now) {
  // A tiny tolerance keeps an event due "one frame later" from slipping a frame through
  // rounding of the summed frame times.
  const double limit = now + 1e-9;
  std::vector<Timed> due;
  std::vector<Timed> later;
  for (Timed& timed : events_) (timed.due <= limit ? due : later).push_back(timed);
  events_ = std::move(later);
  std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  std::vector<InputEvent> result;
  result.reserve(due.size());
  for (const Timed& timed : due) result.push_back(timed.event);
  return result;
}

}  // namespace engine
