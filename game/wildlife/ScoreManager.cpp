/*
 * Keeps a running score and draws it over the screen. AddScore turns a kill into points and stamps
 * it with the game time, update ends the callout once that stamp is old enough, and onOverlay
 * draws the totals and, while showdistance is set, the latest kill.
 */
#include "wildlife/ScoreManager.h"

#include <fmt/format.h>

#include "core/time.h"
#include "ui/overlay.h"
#include "ui/rect.h"

namespace game {

namespace {

constexpr engine::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr int kLargeFont = 35;
constexpr int kSmallFont = 20;
// The latest kill's box in the middle of the screen, in pixels.
constexpr float kCalloutWidth = 300.0f;
constexpr float kCalloutHeight = 100.0f;

// The distance multiplier: shots beyond 500, 1000 and 1500 m pay 2, 5 and 10 times.
std::int32_t distanceMultiplier(float distance) {
  // Tested from the farthest down, so the first match wins; the comparisons are strict, and
  // exactly 500 m still pays once.
  if (distance > 1500.0f) return 10;
  if (distance > 1000.0f) return 5;
  if (distance > 500.0f) return 2;
  return 1;
}

}  // namespace

void ScoreManager::AddScore(std::int32_t score, float distance) {
  // Every full 10 m of distance adds the kill's score once more.
  const std::int32_t tens = std::int32_t(distance * 0.1f);
  // A 100-point kill at 625 m has 62 full tens and multiplier 2, so it pays 2 * 100 * 63 = 12600.
  scorePlus = distanceMultiplier(distance) * score * (tens + 1);
  Score += scorePlus;
  lastestDistance = distance;
  if (distance > BestDistance) BestDistance = distance;
  showdistance = true;
  // A new kill during the callout overwrites this time, so the display period starts over.
  timeTemp = float(engine::Time::time());
}

void ScoreManager::update() {
  if (showdistance && engine::Time::time() - double(timeTemp) >= kShowSeconds) {
    showdistance = false;
  }
}

void ScoreManager::onOverlay() {
  engine::LabelStyle style = skin.value_or(engine::LabelStyle{});
  style.color = kBlack;

  style.fontSize = kLargeFont;
  engine::Overlay::label({20.0f, 20.0f, 500.0f, 50.0f}, fmt::format("SCORE {}", Score), style);
  style.fontSize = kSmallFont;
  engine::Overlay::label({20.0f, 70.0f, 500.0f, 30.0f}, fmt::format("BEST {} M.", BestDistance),
                         style);

  if (!showdistance) return;
  const engine::vec2 screen = engine::Overlay::screenSize();
  const engine::Rect box{(screen.x - kCalloutWidth) * 0.5f, (screen.y - kCalloutHeight) * 0.5f,
                         kCalloutWidth, kCalloutHeight};
  style.fontSize = kLargeFont;
  style.alignment = engine::TextAlignment::MiddleCenter;
  engine::Overlay::label(box, fmt::format("{} M.\n+{}", lastestDistance, scorePlus), style);
}

}  // namespace game
