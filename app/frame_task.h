#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "core/engine.h"

namespace app {

// A run script that spans frames, written as straight-line code: a coroutine that does its
// work between two frames and hands the frame itself to whoever drives it with
// `co_await nextFrame()`. A script calls another with `co_await other()`, which runs it in
// place until it returns its value. Nothing runs until the script is driven: by a
// ScriptRunner, one stretch between two frames at a time (the run loop), or to its end with
// runScript. A script takes its arguments by value, or by reference only to what outlives
// the script: a reference to a temporary would dangle once the script waits for a frame.
template <class T = void>
class [[nodiscard]] FrameTask;

namespace detail {

struct FrameTaskPromiseBase {
  // The script that awaits this one, resumed when it returns.
  std::coroutine_handle<> continuation;
  // Where the script waiting for the next frame is kept for the driver, shared along a chain
  // of scripts awaiting each other.
  std::coroutine_handle<>* waiting = nullptr;
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
      const std::coroutine_handle<> next = done.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct FrameTaskPromise : FrameTaskPromiseBase {
  std::optional<T> value;
  FrameTask<T> get_return_object();
  void return_value(T result) { value = std::move(result); }
  T take() {
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct FrameTaskPromise<void> : FrameTaskPromiseBase {
  FrameTask<void> get_return_object();
  void return_void() {}
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] FrameTask {
 public:
  using promise_type = detail::FrameTaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  FrameTask& operator=(FrameTask&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() {
    if (handle_) handle_.destroy();
  }

  // Awaited by another script: this one runs in its place until it returns.
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) noexcept {
    handle_.promise().continuation = caller;
    handle_.promise().waiting = caller.promise().waiting;
    return handle_;
  }
  T await_resume() { return handle_.promise().take(); }

 private:
  template <class>
  friend class ScriptRunner;
  friend promise_type;
  explicit FrameTask(Handle handle) : handle_(handle) {}

  Handle handle_;
};

namespace detail {

template <class T>
FrameTask<T> FrameTaskPromise<T>::get_return_object() {
  return FrameTask<T>(std::coroutine_handle<FrameTaskPromise<T>>::from_promise(*this));
}

inline FrameTask<void> FrameTaskPromise<void>::get_return_object() {
  return FrameTask<void>(std::coroutine_handle<FrameTaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

// Awaited by a script: it waits there while the next frame runs.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> script) const noexcept {
    *script.promise().waiting = script;
  }
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() {
  return {};
}

// Class representing the driver of one script: it runs the script from one frame to the
// next, so that a loop can run the frames in between (the run loop, or a browser's
// animation frames).
template <class T>
class ScriptRunner {
 public:
  explicit ScriptRunner(FrameTask<T> script) : script_(std::move(script)) {
    script_.handle_.promise().waiting = &waiting_;
    waiting_ = script_.handle_;
  }
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the script up to its next frame: true while it waits for one, false once it has
  // returned.
  bool advance() {
    if (!waiting_) return false;
    std::exchange(waiting_, {}).resume();
    return bool(waiting_);
  }
  // What the script returned, once it has (an exception it let out is thrown here).
  T result() { return script_.handle_.promise().take(); }

 private:
  FrameTask<T> script_;
  std::coroutine_handle<> waiting_;
};

// Runs a script to its end on this engine, a frame for every frame it waits for, and
// returns its value: for tools and tests that need no window or run loop.
template <class T>
T runScript(engine::Engine& engine, FrameTask<T> script) {
  ScriptRunner<T> runner(std::move(script));
  while (runner.advance()) engine.runFrame();
  return runner.result();
}

}  // namespace app
