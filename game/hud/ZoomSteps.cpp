#include "hud/ZoomSteps.h"

#include <cmath>

#include "core/game_object.h"

namespace game {

void ZoomSteps::layOut() {
  const engine::Slider* source = slider.get();
  if (!source) return;
  shownMin_ = source->minValue();
  shownMax_ = source->maxValue();
  const float span = shownMax_ - shownMin_;
  const int steps = span > 0.0f ? int(std::floor(span)) + 1 : 1;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    engine::RectTransform* mark = marks[i].get();
    if (!mark) continue;
    const bool used = int(i) < steps;
    mark->gameObject()->setActive(used);
    if (!used) continue;
    // The handle sits at the value's share of the track, so the mark does too.
    const float share = steps > 1 ? float(i) / float(steps - 1) : 0.0f;
    mark->anchorMin.y = share;
    mark->anchorMax.y = share;
  }
}

void ZoomSteps::update() {
  const engine::Slider* source = slider.get();
  if (source && (source->minValue() != shownMin_ || source->maxValue() != shownMax_)) layOut();
}

}  // namespace game
