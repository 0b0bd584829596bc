/*
 * Keeps a list of timed positions, adding at the end and dropping points by age, and derives the
 * ribbon's width, colour and box from it. The render system drives record() once per frame.
 */
#include "render/trail_renderer.h"

#include <algorithm>

#include "core/transform.h"

namespace engine {

void TrailRenderer::setTime(float seconds) {
  time_ = std::max(seconds, 0.0f);
}

void TrailRenderer::record(double now) {
  const auto expired = [&](const TrailPoint& point) { return now - point.time > time_; };
  // Points expire even while emission is off. Doing this first means an emptied list takes a new
  // point at once, even if the object stands still.
  points_.erase(std::remove_if(points_.begin(), points_.end(), expired), points_.end());
  if (!emitting_) return;
  const glm::vec3 here = transform()->position();
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

float TrailRenderer::fraction(double age) const {
  // Avoids dividing by zero; a trail with no lifetime counts as fully faded.
  if (time_ <= 0.0f) return 1.0f;
  return float(std::clamp(age / double(time_), 0.0, 1.0));
}

float TrailRenderer::widthAt(double age) const {
  const float t = fraction(age);
  // With the defaults, age 2.5 of 5 seconds gives 0.05 metres.
  return startWidth_ + (endWidth_ - startWidth_) * t;
}

Color TrailRenderer::colorAt(double age) const {
  return glm::mix(startColor_, endColor_, fraction(age));
}

Bounds TrailRenderer::worldBounds() const {
  if (points_.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
  Bounds box(points_.front().position, glm::vec3(0.0f));
  for (const TrailPoint& point : points_) box.encapsulate(point.position);
  // Half the wider end, since the ribbon spreads to both sides of its points.
  const glm::vec3 margin(std::max(startWidth_, endWidth_) * 0.5f);
  return Bounds::fromMinMax(box.min() - margin, box.max() + margin);
}

void TrailRenderer::onEnable() {
  // A trail switched on mid-flight starts where its object is now, not where it was.
  points_.clear();
  Renderer::onEnable();
}

}  // namespace engine
