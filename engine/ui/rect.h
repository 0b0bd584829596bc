#pragma once

#include <algorithm>

#include "core/transform.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and a size. Interface
// rectangles are pixels with the origin at the bottom left unless a function says otherwise.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  vec2 min() const { return {x, y}; }
  vec2 max() const { return {x + width, y + height}; }
  vec2 size() const { return {width, height}; }
  vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so two touching rectangles share their border.
  bool contains(vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  // The overlap of two rectangles; empty (zero size) when they don't meet.
  Rect intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float top = std::min(y + height, other.y + other.height);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  }
  static Rect fromMinMax(vec2 min, vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
