/*
 * Each awaiter holds an absolute end time, taken from the running engine's clock when the function
 * is called, and the current frame, which makes Scheduler::due hold the wait into a later frame.
 */
#include "core/sequence.h"

#include "core/engine.h"

namespace engine {

SequenceAwaiter waitSeconds(double seconds) {
  const TimeState& time = Engine::current().time();
  return {{SequenceWait::Kind::ScaledSeconds, time.gameTime + seconds, time.frame}};
}

SequenceAwaiter waitRealSeconds(double seconds) {
  const TimeState& time = Engine::current().time();
  return {{SequenceWait::Kind::RealSeconds, time.realTime + seconds, time.frame}};
}

SequenceAwaiter nextFrame() {
  const TimeState& time = Engine::current().time();
  return {{SequenceWait::Kind::NextFrame, 0.0, time.frame}};
}

}  // namespace engine
