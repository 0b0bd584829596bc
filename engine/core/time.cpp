/*
 * Answers static clock queries from the TimeState of the current Engine, and the setters write to
 * that same state. Deltas, scale and step length are narrowed to float, while the running totals
 * stay double.
 */
#include "core/time.h"

#include <algorithm>

#include "core/engine.h"

namespace engine {

namespace {
TimeState& state() {
  return Engine::current().time();
}
}  // namespace

float Time::deltaTime() {
  const TimeState& t = state();
  return float(t.inFixedStep ? t.fixedDeltaTime : t.scaledDelta);
}
float Time::unscaledDeltaTime() {
  return float(state().realDelta);
}
double Time::time() {
  return state().gameTime;
}
double Time::realtimeSinceStartup() {
  return state().realTime;
}
float Time::timeScale() {
  return float(state().timeScale);
}
// A negative or NaN scale is stored as 0.
void Time::setTimeScale(float scale) {
  state().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
  return float(state().fixedDeltaTime);
}
// A rejected step leaves the previous one in force.
void Time::setFixedDeltaTime(float step) {
  // A zero or negative step would make the fixed-step loop spin forever.
  if (step > 0.0f) state().fixedDeltaTime = step;
}
std::uint64_t Time::frameCount() {
  return state().frame;
}
bool Time::inFixedStep() {
  return state().inFixedStep;
}

}  // namespace engine
