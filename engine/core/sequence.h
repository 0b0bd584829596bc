#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a suspended timed sequence waits for.
struct SequenceWait {
  enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame };
  Kind kind = Kind::None;
  double until = 0.0;            // game time or real time at which it resumes
  unsigned long long frame = 0;  // for NextFrame: resume in a frame after this one
};

// A timed sequence: a coroutine a component starts with startSequence. It runs at once up
// to its first wait, then resumes in the frame step for timed sequences once its wait is
// over, and ends with its owner. Write it as `Sequence Foo() { co_await waitSeconds(1); ... }`.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitable that suspends a sequence until a condition of the engine clock is met.
struct SequenceAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
SequenceAwaiter waitSeconds(double seconds);
// Waits `seconds` of real time, whatever the time scale.
SequenceAwaiter waitRealSeconds(double seconds);
// Waits until the next frame's timed-sequence step.
SequenceAwaiter nextFrame();

}  // namespace engine
