/*
 * Records the latest kill and draws the score labels over the screen. AddScore stores the shot's
 * figures and starts the callout, update ends it after kShowSeconds, and onOverlay draws the
 * totals every time and the callout only while showdistance is set. Coins come from AttemptRecord,
 * so the shot must be entered there before AddScore runs.
 */
#include "wildlife/ScoreManager.h"

#include <fmt/format.h>

#include "core/time.h"
#include "level/AttemptRecord.h"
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

}  // namespace

void ScoreManager::AddScore(float distance) {
  scorePlus = AttemptRecord::shotCoins();
  Score = AttemptRecord::purse().coins();
  lastestDistance = distance;
  if (distance > BestDistance) BestDistance = distance;
  showdistance = true;
  // A further kill during the callout restarts its full time.
  timeTemp = float(engine::Time::time());
}

void ScoreManager::update() {
  if (showdistance && engine::Time::time() - double(timeTemp) >= kShowSeconds) {
    showdistance = false;
  }
}

void ScoreManager::onOverlay() {
  Score = AttemptRecord::purse().coins();
  engine::LabelStyle style = skin.value_or(engine::LabelStyle{});
  style.color = kBlack;

  style.fontSize = kLargeFont;
  engine::Overlay::label({20.0f, 20.0f, 500.0f, 50.0f}, fmt::format("SCORE {}", Score), style);
  style.fontSize = kSmallFont;
  engine::Overlay::label({20.0f, 70.0f, 500.0f, 30.0f}, fmt::format("BEST {} M.", BestDistance),
                         style);

  if (!showdistance) return;
  const engine::vec2 screen = engine::Overlay::screenSize();
  // Centred by halving the space left over: a 1920 by 1080 screen puts the corner at (810, 490).
  const engine::Rect box{(screen.x - kCalloutWidth) * 0.5f, (screen.y - kCalloutHeight) * 0.5f,
                         kCalloutWidth, kCalloutHeight};
  style.fontSize = kLargeFont;
  style.alignment = engine::TextAlignment::MiddleCenter;
  engine::Overlay::label(box, fmt::format("{} M.\n+{}", lastestDistance, scorePlus), style);
}

}  // namespace game
