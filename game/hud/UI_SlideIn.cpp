/*
 * Moves a panel with two positions: anchoredPosition is the target, and startingPosition chases it
 * and is what the rectangle gets. Opening throws startingPosition one screen size off its edge,
 * closing lifts the target above the screen, and update closes the gap in both cases, on the axis
 * of slideType alone.
 */
#include "hud/UI_SlideIn.h"

#include <algorithm>

#include "core/game_object.h"
#include "core/screen.h"

namespace game {

void UI_SlideIn::onCreate() {
  rectObject = getComponent<engine::RectTransform>();
  if (rectObject) anchoredPosition = rectObject->anchoredPosition;
  startingPosition = anchoredPosition;
}

void UI_SlideIn::onEnable() {
  if (wait) {
    startSequence(ShowAnim());
  } else {
    OpenWindow();
  }
}

void UI_SlideIn::onDisable() {
  // A delayed slide of an earlier showing must not throw the panel off screen again later.
  stopAllSequences();
}

engine::Sequence UI_SlideIn::ShowAnim() {
  co_await engine::waitSeconds(time);
  OpenWindow();
}

void UI_SlideIn::OpenWindow() {
  // A window closed before glides back to where it rested, not further out of view.
  if (closed_) {
    anchoredPosition.y = restY_;
    closed_ = false;
  }
  const auto width = float(engine::Screen::width());
  const auto height = float(engine::Screen::height());
  switch (slideType) {
    case SlideType::FromBottom:
      startingPosition.y -= height;
      break;
    case SlideType::FromTop:
      startingPosition.y += height;
      break;
    case SlideType::FromLeft:
      startingPosition.x -= width;
      break;
    case SlideType::FromRight:
      startingPosition.x += width;
      break;
  }
  if (rectObject) rectObject->anchoredPosition = startingPosition;
}

void UI_SlideIn::CloseWindow() {
  // A second close in a row keeps the first restY_, because anchoredPosition.y then already holds
  // the height out of view.
  if (!closed_) restY_ = anchoredPosition.y;
  closed_ = true;
  anchoredPosition.y = 1.25f * float(engine::Screen::height());
}

void UI_SlideIn::update() {
  const float s = std::clamp(smooth, 0.0f, 1.0f);
  // Smooth-step of the clamped share: smooth 0.2 gives 0.04 * 2.6 = 0.104, so about a tenth of the
  // gap closes per call; 1 lands at once and 0 does not move.
  const float k = s * s * (3.0f - 2.0f * s);
  switch (slideType) {
    case SlideType::FromBottom:
    case SlideType::FromTop:
      startingPosition.y += (anchoredPosition.y - startingPosition.y) * k;
      break;
    case SlideType::FromLeft:
    case SlideType::FromRight:
      startingPosition.x += (anchoredPosition.x - startingPosition.x) * k;
      break;
  }
  if (rectObject) rectObject->anchoredPosition = startingPosition;
}

}  // namespace game
