#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "render/color.h"
#include "render/renderer.h"

namespace engine {

// One recorded point of a trail: where its object was (world, metres) and when (game
// time, seconds).
struct TrailPoint {
  glm::vec3 position{0.0f};
  double time = 0.0;
};

// Class representing a ribbon behind a moving object (a bullet's streak). Its job is to
// record its transform's recent world positions: a new point once the object has moved
// at least minVertexDistance, each point fading out `time` seconds of game time after it
// was recorded. The width and colour run from start (newest) to end (oldest). Points are
// recorded only while it is enabled and emitting; enabling it starts a fresh trail.
class TrailRenderer final : public Renderer {
  ENGINE_COMPONENT(TrailRenderer)
  TrailRenderer() = default;

  // Lifetime of a point in seconds of game time (at least 0).
  float time() const { return time_; }
  void setTime(float seconds);
  // Widths in metres at the newest and the oldest point.
  float startWidth() const { return startWidth_; }
  void setStartWidth(float metres) { startWidth_ = metres; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float metres) { endWidth_ = metres; }
  Color startColor() const { return startColor_; }
  void setStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void setEndColor(Color color) { endColor_ = color; }
  // Distance in metres the object must move before the next point is recorded.
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float metres) { minVertexDistance_ = metres; }

  // While false no new points are recorded; the old ones still fade.
  bool emitting() const { return emitting_; }
  void setEmitting(bool emitting) { emitting_ = emitting; }

  // Recorded points, oldest first.
  const std::vector<TrailPoint>& points() const { return points_; }
  std::size_t positionCount() const { return points_.size(); }
  // Forgets every point.
  void clear() { points_.clear(); }

  // Drops points older than `time` and records the transform's position if it moved far
  // enough; the render system calls this once per frame with the game time in seconds.
  void record(double now);
  // Width (metres) and colour at a point of the trail, by its age in seconds.
  float widthAt(double age) const;
  Color colorAt(double age) const;

  // Box around the recorded points (widened by the start width).
  Bounds worldBounds() const override;

 protected:
  void onEnable() override;

 private:
  float fraction(double age) const;

  float time_ = 5.0f;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.0f;
  Color startColor_ = colors::kWhite;
  Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  std::vector<TrailPoint> points_;
};

}  // namespace engine
