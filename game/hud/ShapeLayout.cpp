/*
 * Rearranges the interface to suit the screen's shape. One component switches its elements between
 * a landscape and a portrait placement when the screen turns; the other sizes the scope's round
 * window every frame and stretches four bars over what is left. Both write their results through
 * the same placement record.
 */
#include "hud/ShapeLayout.h"

#include <algorithm>

#include "core/game_object.h"
#include "core/screen.h"
#include "core/transform.h"

namespace game {

Placement Placement::at(engine::vec2 anchor, engine::vec2 position, engine::vec2 size) {
  return {anchor, anchor, anchor, position, size};
}

Placement Placement::of(const engine::RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

void Placement::applyTo(engine::RectTransform& rect) const {
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
}

bool ShapeLayout::portrait() {
  return engine::Screen::height() > engine::Screen::width();
}

ShapeLayout& ShapeLayout::on(engine::GameObject& canvas) {
  if (auto* existing = canvas.getComponent<ShapeLayout>()) return *existing;
  return *canvas.addComponent<ShapeLayout>();
}

// Call this while the element stands at its landscape place, since that is recorded here.
// Resetting `shown_` makes the next lateUpdate place all elements again, the new one included.
void ShapeLayout::add(engine::RectTransform& rect, const Placement& portrait) {
  entries_.push_back({&rect, Placement::of(rect), portrait});
  shown_ = -1;
}

void ShapeLayout::lateUpdate() {
  const int wanted = portrait() ? 1 : 0;
  // Placements are written only on a change of shape, so other code may move an element in
  // between.
  if (wanted == shown_) return;
  shown_ = wanted;
  for (const Entry& entry : entries_) {
    if (engine::RectTransform* rect = entry.rect.get()) {
      (wanted ? entry.portrait : entry.landscape).applyTo(*rect);
    }
  }
}

float ScopeFit::ringSize(engine::vec2 units) {
  const float shorter = std::min(units.x, units.y);
  const float longer = std::max(units.x, units.y);
  // On 1280 by 720 units the ring is 720, as 1280 - 460 leaves more than that; on 960 by 720 it
  // narrows to 500. A longer side under 460 gives 0 rather than a negative size.
  return std::max(0.0f, std::min(shorter, longer - 2.0f * kControlBand));
}

void ScopeFit::lateUpdate() {
  auto* own = getComponent<engine::RectTransform>();
  engine::RectTransform* window = sight.get();
  if (!own || !window) return;
  const engine::vec2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
  const engine::vec2 units = own->size(screen);
  const float ring = ringSize(units);
  window->transform()->setLocalScale({ring / kBuiltSize, ring / kBuiltSize, 1.0f});
  // Each bar covers the screen from its edge to the sight, with a unit to spare.
  const engine::vec2 side{(units.x - ring) * 0.5f + 1.0f, (units.y - ring) * 0.5f + 1.0f};
  // The order must match `bars`: left, right, bottom, top. With a ring of 500 on 960 by 720, the
  // side bars are 231 wide and the other two 111 high.
  const Placement places[] = {
      {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {side.x, 0.0f}},
      {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {side.x, 0.0f}},
      {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, side.y}},
      {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, side.y}},
  };
  for (std::size_t i = 0; i < bars.size() && i < std::size(places); ++i) {
    if (engine::RectTransform* bar = bars[i].get()) places[i].applyTo(*bar);
  }
}

}  // namespace game
