#pragma once

#include <cstdint>

namespace engine {

// The engine's clock as components see it. All values are seconds. Read through the
// static functions, which speak for the running Engine.
class Time {
 public:
  // Scaled frame time of this frame; inside a fixed step, the physics step length.
  static float deltaTime();
  // Wall time of this frame, capped at 1/3 s, ignoring the time scale.
  static float unscaledDeltaTime();
  // Game time: the sum of scaled frame times.
  static double time();
  // Real time since the engine started (sum of unscaled frame times).
  static double realtimeSinceStartup();
  static float timeScale();
  static void setTimeScale(float scale);
  // The physics step length (default 0.02 s).
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float step);
  // Frames run so far.
  static std::uint64_t frameCount();
  // True while fixed steps run.
  static bool inFixedStep();
};

// The clock state one Engine owns.
struct TimeState {
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;
  double scaledDelta = 0.0;
  double realDelta = 0.0;
  double gameTime = 0.0;
  double realTime = 0.0;
  double accumulator = 0.0;
  std::uint64_t frame = 0;
  bool inFixedStep = false;

  static constexpr double kMaxFrameTime = 1.0 / 3.0;
};

}  // namespace engine
