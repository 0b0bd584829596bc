/*
 * Detaches before the wait, so moving or hiding the former parent doesn't affect the object during
 * the 0.05 s.
 */
#include "level/particleoff.h"

#include "core/game_object.h"
#include "core/transform.h"

namespace game {

namespace {

constexpr double kShowSeconds = 0.05;

}  // namespace

void particleoff::onStart() {
  startSequence(particles());
}

engine::Sequence particleoff::particles() {
  transform()->setParent(nullptr, true);
  co_await engine::waitSeconds(kShowSeconds);
  gameObject()->setActive(false);
}

}  // namespace game
