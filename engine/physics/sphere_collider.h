#pragma once

#include "physics/collider.h"

namespace engine {

// Class representing a sphere-shaped collider of `radius` around `center`. A non-uniform
// scale uses its largest axis.
class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  // Radius in the object's local space (metres before scale).
  float radius() const { return radius_; }
  void setRadius(float radius);

  // The sphere in world space: centre and radius (metres).
  vec3 worldCenter() const;
  float worldRadius() const;

 protected:
  Bounds computeBounds() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
