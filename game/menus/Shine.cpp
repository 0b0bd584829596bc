/*
 * Keeps a running clock and turns it into the streak's position and alpha through `at`, which
 * depends on its arguments alone.
 */
#include "menus/Shine.h"

#include <cmath>
#include <numbers>

#include "core/game_object.h"
#include "core/time.h"
#include "ui/rect_transform.h"

namespace game {

namespace {

// The streak stays this far inside its parent's edges, so it never shows beside it.
constexpr float kInset = 0.08f;

}  // namespace

void Shine::at(float seconds, float cross, float rest, float& across, float& share) {
  // The floor keeps fmod's divisor above zero when both times are 0.
  const float cycle = std::max(cross + rest, 1e-3f);
  const float t = std::fmod(std::max(seconds, 0.0f), cycle);
  const float progress = cross > 0.0f ? std::min(t / cross, 1.0f) : 1.0f;
  across = kInset + (1.0f - 2.0f * kInset) * progress;
  // With a 0.9 s crossing and a 1.6 s rest, second 2.95 is 0.45 s into the next pass: progress
  // 0.5, across 0.5, share 1.
  share = t < cross ? std::sin(std::numbers::pi_v<float> * progress) : 0.0f;
}

void Shine::update() {
  engine::Image* image = streak.get();
  if (!image) return;
  seconds_ += engine::Time::unscaledDeltaTime();
  float across = 0.0f;
  float share = 0.0f;
  at(seconds_, crossSeconds, restSeconds, across, share);
  if (auto* rect = image->getComponent<engine::RectTransform>()) {
    rect->anchorMin.x = across;
    rect->anchorMax.x = across;
  }
  image->color.a = brightest * share;
}

}  // namespace game
