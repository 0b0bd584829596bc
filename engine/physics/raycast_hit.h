#pragma once

#include "core/game_object.h"
#include "core/ref.h"
#include "physics/collider.h"

namespace engine {

// What a ray struck: where, facing which way, how far along the ray, and which collider.
// The collider is a handle, so a hit kept past the end of the frame reads as empty once
// its collider is destroyed.
struct RaycastHit {
  // World position of the hit (metres).
  vec3 point{0.0f};
  // World unit normal of the struck surface, facing the ray's origin side.
  vec3 normal{0.0f};
  // Distance from the ray's origin to the point (metres).
  float distance = 0.0f;
  Ref<Collider> collider;

  // The struck collider's object, or nullptr once it is gone.
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  // The struck collider's transform, or nullptr once it is gone.
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace engine
