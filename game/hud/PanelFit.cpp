/*
 * Finds a move and a scale that keep a panel on the screen and off the advertisement banners, and
 * applies them every frame. The frame step measures the panel at its rest place and full size,
 * hands that rectangle to the fitting search, then turns the pixel move into canvas units. The
 * search works on plain rectangles: it tries full size first and shrinks step by step until a
 * clear place turns up. Because the start is the remembered rest place, moves do not add up from
 * frame to frame.
 */
#include "hud/PanelFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "adnet/ad_services.h"
#include "core/game_object.h"
#include "core/screen.h"
#include "core/transform.h"
#include "hud/UI_SlideIn.h"
#include "ui/rect_transform.h"

namespace game {

namespace {

using engine::Rect;
using engine::vec2;

constexpr float kScaleStep = 0.025f;
// A panel is moved out from under the banners this many times at one scale at most.
constexpr int kMostMoves = 4;

Rect moved(const Rect& rect, vec2 by) {
  return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

bool inside(const Rect& rect, vec2 screen, float margin) {
  // A rectangle moved exactly onto the margin may land a rounding error outside it, and must still
  // count as inside.
  constexpr float kSlack = 0.01f;
  return rect.x >= margin - kSlack && rect.y >= margin - kSlack &&
         rect.x + rect.width <= screen.x - margin + kSlack &&
         rect.y + rect.height <= screen.y - margin + kSlack;
}

// The comparisons are strict, so a panel exactly `margin` away from a cover is clear; that is the
// distance offCover moves it to.
bool overlaps(const Rect& a, const Rect& b, float margin) {
  return a.x < b.x + b.width + margin && b.x - margin < a.x + a.width &&
         a.y < b.y + b.height + margin && b.y - margin < a.y + a.height;
}

// The smallest move that keeps `rect` inside the screen, along each axis.
vec2 intoScreen(const Rect& rect, vec2 screen, float margin) {
  vec2 shift{0.0f};
  if (rect.x < margin) shift.x = margin - rect.x;
  // When a rectangle is too long for the axis both tests can hold, and this later one wins, lining
  // up the far edge.
  if (rect.x + rect.width > screen.x - margin) shift.x = screen.x - margin - rect.x - rect.width;
  if (rect.y < margin) shift.y = margin - rect.y;
  if (rect.y + rect.height > screen.y - margin) shift.y = screen.y - margin - rect.y - rect.height;
  return shift;
}

// The shortest of the four moves that take `rect` off `cover` and keep it on the screen.
std::optional<vec2> offCover(const Rect& rect, const Rect& cover, vec2 screen, float margin) {
  const vec2 moves[] = {
      {cover.x + cover.width + margin - rect.x, 0.0f},
      {cover.x - margin - rect.x - rect.width, 0.0f},
      {0.0f, cover.y + cover.height + margin - rect.y},
      {0.0f, cover.y - margin - rect.y - rect.height},
  };
  std::optional<vec2> best;
  for (const vec2& move : moves) {
    if (!inside(moved(rect, move), screen, margin)) continue;
    // One part of a move is zero, so the sum is its length. With a banner over y 0 to 100, a
    // margin of 8 and a panel starting at y 50, the move along y is 100 + 8 - 50 = 58 pixels.
    if (!best || std::abs(move.x) + std::abs(move.y) < std::abs(best->x) + std::abs(best->y)) {
      best = move;
    }
  }
  return best;
}

}  // namespace

PanelFit::Fit PanelFit::fit(const Rect& panel, vec2 screen, const std::vector<Rect>& covers,
                            float margin) {
  const vec2 centre = panel.center();
  // The small allowance lets the 0.7 step run even if repeated subtraction ends slightly below it.
  for (float scale = 1.0f; scale >= kSmallestScale - 1e-4f; scale -= kScaleStep) {
    const vec2 size = panel.size() * scale;
    Rect rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    if (size.x > screen.x - 2.0f * margin || size.y > screen.y - 2.0f * margin) continue;
    vec2 shift = intoScreen(rect, screen, margin);
    rect = moved(rect, shift);
    bool clear = false;
    // Leaving one cover can land the panel under another, hence the repeats. The last pass serves
    // only to check the fourth move: a move made in it goes unchecked, so the scale counts as
    // failed.
    for (int move = 0; move <= kMostMoves; ++move) {
      const auto under = std::find_if(covers.begin(), covers.end(), [&](const Rect& cover) {
        return overlaps(rect, cover, margin);
      });
      if (under == covers.end()) {
        clear = true;
        break;
      }
      const std::optional<vec2> off = offCover(rect, *under, screen, margin);
      if (!off) break;
      shift += *off;
      rect = moved(rect, *off);
    }
    if (clear) return {shift, scale};
  }
  // No room at all: the smallest size, kept on the screen.
  const vec2 size = panel.size() * kSmallestScale;
  const Rect rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
  return {intoScreen(rect, screen, margin), kSmallestScale};
}

void PanelFit::lateUpdate() {
  auto* rect = getComponent<engine::RectTransform>();
  if (!rect) return;
  auto* slide = getComponent<UI_SlideIn>();
  if (!restKnown_) {
    // With a slide-in the element itself may be partway along its glide, so the rest place is
    // taken from the slide's destination. It is read once, before this method changes it.
    rest_ = slide ? slide->anchoredPosition : rect->anchoredPosition;
    restKnown_ = true;
  }
  const vec2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  // Measured at rest and full size, wherever the slide-in has it now.
  const vec2 now = rect->anchoredPosition;
  rect->anchoredPosition = rest_;
  // The scale set last frame would otherwise shrink the measured rectangle, and the fit would be
  // worked out from an already fitted panel.
  transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  const Rect atRest = rect->screenRect(screen);
  const vec2 perUnit = rect->parentPixelsPerUnit(screen);
  rect->anchoredPosition = now;

  const Fit placed = fit(atRest, screen, engine::AdServices::bannerRects(), margin);
  transform()->setLocalScale({placed.scale, placed.scale, 1.0f});
  // The shift is in pixels and the anchored position in parent units: 58 pixels at 2 pixels per
  // unit move the panel 29 units. The lower bound avoids dividing by zero.
  const vec2 target = rest_ + placed.shift / glm::max(perUnit, vec2(1e-6f));
  if (slide) {
    // The slide glides along one axis only; along the other the panel moves at once.
    const vec2 change = target - slide->anchoredPosition;
    slide->anchoredPosition = target;
    const bool vertical = slide->slideType == UI_SlideIn::SlideType::FromTop ||
                          slide->slideType == UI_SlideIn::SlideType::FromBottom;
    // Only the axis across the glide is carried over to the starting point, so the panel still
    // enters from its own edge but travels in a straight line.
    if (vertical) {
      slide->startingPosition.x += change.x;
    } else {
      slide->startingPosition.y += change.y;
    }
  } else {
    rect->anchoredPosition = target;
  }
}

}  // namespace game
