#pragma once

#include "physics/collider.h"

namespace engine {

// Class representing a capsule-shaped collider: a cylinder with round ends of total
// `height` and `radius`, around `center`, along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

  // Radius in the object's local space (metres before scale).
  float radius() const { return radius_; }
  void setRadius(float radius);
  // Total length including both round ends (metres before scale); never less than 2 radius.
  float height() const { return height_; }
  void setHeight(float height);
  // The local axis the capsule lies along: 0 x, 1 y (default), 2 z.
  int direction() const { return direction_; }
  void setDirection(int axis);

  // The capsule in world space: the end points of its core segment and its radius (metres).
  void worldSegment(vec3& a, vec3& b, float& radius) const;

 protected:
  Bounds computeBounds() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
