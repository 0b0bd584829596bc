#pragma once

#include <chrono>

namespace engine {

// Where the frame clock gets its wall time from: the real clock in a window, a fixed
// step in headless runs and tests so that every run is deterministic.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of wall time since the previous call (the first call starts the clock).
  virtual double advance() = 0;
};

class RealClock final : public Clock {
 public:
  double advance() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

// Every frame lasts exactly `step` seconds.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double advance() override { return step_; }
  void setStep(double step) { step_ = step; }
  double step() const { return step_; }

 private:
  double step_;
};

}  // namespace engine
