#pragma once

#include "physics/collider.h"

namespace engine {

// Class representing a box-shaped collider: a box of `size` around `center`, turned and
// scaled with its object. Props, walls and hit zones use it.
class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
  BoxCollider() : Collider(ColliderShape::Box) {}

  // Full edge lengths in the object's local space (metres before scale).
  vec3 size() const { return size_; }
  void setSize(vec3 size);

  // The box in world space: its centre, rotation and half edge lengths (metres).
  vec3 worldCenter() const;
  quat worldRotation() const;
  vec3 worldHalfExtents() const;

 protected:
  Bounds computeBounds() const override;

 private:
  vec3 size_{1.0f};
};

}  // namespace engine
