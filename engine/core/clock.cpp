/*
 * Measures frame time on the steady clock, which never runs backwards, so no elapsed time is
 * negative.
 */
#include "core/clock.h"

namespace engine {

double RealClock::advance() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 0.0;
  }
  const double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return elapsed;
}

}  // namespace engine
