#include "hud/ZoomSteps.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/game_object.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

void ZoomSteps::layOut() {
  const engine::Slider* source = slider.get();
  if (!source) return;
  shownMin_ = source->minValue();
  shownMax_ = source->maxValue();
  const float span = shownMax_ - shownMin_;
  const int steps = span > 0.0f ? int(std::floor(span)) + 1 : 1;
  for (std::size_t i = 0; i < std::max(marks.size(), dialMarks.size()); ++i) {
    const bool used = int(i) < steps;
    // The handle sits at the value's share of the track, so the mark does too; on the dial the
    // share is of the half turn from the left over the top.
    const float share = steps > 1 ? float(i) / float(steps - 1) : 0.0f;
    if (engine::RectTransform* mark = i < marks.size() ? marks[i].get() : nullptr) {
      mark->gameObject()->setActive(used);
      mark->anchorMin.y = share;
      mark->anchorMax.y = share;
    }
    if (engine::RectTransform* tick = i < dialMarks.size() ? dialMarks[i].get() : nullptr) {
      tick->gameObject()->setActive(used);
      const float angle = kPi * (1.0f - share);
      tick->anchoredPosition = {std::cos(angle) * dialRadius, std::sin(angle) * dialRadius};
      tick->transform()->setLocalEulerAngles({0.0f, 0.0f, glm::degrees(angle)});
    }
  }
}

void ZoomSteps::update() {
  const engine::Slider* source = slider.get();
  if (source && (source->minValue() != shownMin_ || source->maxValue() != shownMax_)) layOut();
}

}  // namespace game
