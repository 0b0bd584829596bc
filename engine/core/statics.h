#pragma once

#include <functional>

namespace engine {

// Registry of the resets that put every class's process-wide statics back to their
// process-start values, so a test can start from a fresh process state in-process.
// Register next to the statics' definitions:
//   static const engine::StaticReset reset{[] { Foo::instance = nullptr; }};
class StaticReset {
 public:
  explicit StaticReset(std::function<void()> reset);
  // Runs every registered reset.
  static void resetAll();
};

}  // namespace engine
