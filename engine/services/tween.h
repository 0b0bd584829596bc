#pragma once

#include <cstdint>
#include <functional>

#include "services/ease.h"

namespace engine {

class Tweens;

// A handle to one running tween, for setting it up right after it is made and for asking
// about it later. Its setters act on the tween only while it runs; on a finished or killed
// tween they do nothing. Copying a handle copies the reference, not the tween.
class Tween {
 public:
  Tween() = default;
  Tween(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}

  // Waits this many seconds (of the tween's clock) before starting; the start value is
  // read when the wait ends.
  Tween& setDelay(double seconds);
  Tween& setEase(Ease ease);
  // Runs on real time instead of scaled time.
  Tween& setRealTime(bool realTime = true);
  // Runs once when the tween reaches its end value (or is killed with completion).
  Tween& onComplete(std::function<void()> action);

  // Still running (waiting or moving).
  bool isActive() const;
  // Stops it; with `complete`, first sets the end value and runs the completion action.
  void kill(bool complete = false);

  std::uint64_t id() const { return id_; }

 private:
  Tweens* owner_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace engine
