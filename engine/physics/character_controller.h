#pragma once

#include <cstdint>

#include "physics/collider.h"

namespace engine {

// Where the last move of a character controller touched something; a bit set.
enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

// Class representing an upright capsule that walks: move() slides it along colliders and
// the terrain, climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and keeps it
// on the ground when it walks down a slope it could climb. It is a collider too: ray casts
// hit it and it enters trigger volumes. The capsule ignores the object's rotation and scale:
// `height`, `radius` and `center` are world metres. It pushes nothing: rigid bodies and
// other controllers are obstacles to it; colliders on its own object and below it are not.
class CharacterController final : public Collider {
  ENGINE_COMPONENT(CharacterController)
  CharacterController() : Collider(ColliderShape::Character) {}

  // Moves by `displacement` world metres, resolving collisions on the way; returns (and
  // keeps for collisionFlags) where it touched. Does nothing while disabled.
  CollisionFlags move(vec3 displacement);

  // Whether the last move ended standing on something.
  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  // Where the last move touched.
  CollisionFlags collisionFlags() const { return flags_; }
  // The displacement the last move actually made (metres), after collisions.
  vec3 lastMotion() const { return lastMotion_; }

  // Total capsule height including both round ends (metres); never less than 2 radius.
  float height() const { return height_; }
  void setHeight(float height);
  float radius() const { return radius_; }
  void setRadius(float radius);
  // The tallest step it climbs without being told to (metres).
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float metres) { stepOffset_ = metres < 0.0f ? 0.0f : metres; }
  // The steepest slope it walks up (degrees from level).
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees);
  // Contacts within this distance (metres) count for the collision flags.
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float metres) { skinWidth_ = metres < 0.0f ? 0.0f : metres; }

  // World centre of the capsule and the end points of its core segment.
  vec3 worldCenter() const;
  void worldSegment(vec3& bottom, vec3& top) const;
  // The same segment, and the capsule's world bounds, around a given world centre.
  void segmentAround(vec3 middle, vec3& bottom, vec3& top) const;
  Bounds boundsAround(vec3 middle) const;

 protected:
  Bounds computeBounds() const override;

 private:
  float height_ = 2.0f;
  float radius_ = 0.5f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  float cosSlopeLimit_ = 0.70710678f;
  float skinWidth_ = 0.02f;
  CollisionFlags flags_ = kCollidedNone;
  vec3 lastMotion_{0.0f};
  bool warnedInactive_ = false;
};

}  // namespace engine
