/*
 * Collects reset callbacks and runs them in the order they were registered.
 */
#include "core/statics.h"

#include <vector>

namespace engine {

namespace {
// Built on first use, so registrations from static initialisers in other files find it ready.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> all;
  return all;
}
}  // namespace

StaticReset::StaticReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
}

void StaticReset::resetAll() {
  for (const auto& reset : resets()) reset();
}

}  // namespace engine
