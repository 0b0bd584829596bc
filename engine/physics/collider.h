#pragma once

#include <cstdint>

#include "core/bounds.h"
#include "core/component.h"
#include "core/transform.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

// The kinds of collision shape a collider can have.
enum class ColliderShape { Box, Sphere, Capsule, Terrain, Mesh, Character };

// Class representing a collision shape on a scene object. Its job is to take part in ray
// casts, trigger volumes, rigid-body contacts and character moves while it is enabled on an
// active object, following its object's transform. The object's layer (0 to 31) is what
// layer masks test. Disabling it (or deactivating its object) takes it out of the world at
// once. Concrete shapes derive from it; game code finds them as `getComponent<Collider>()`.
class Collider : public Component {
 public:
  explicit Collider(ColliderShape shape);
  Collider(const Collider& other);
  ~Collider() override;

  ColliderShape shape() const { return shape_; }

  // A trigger is passed through by ray casts and character moves and reports entries
  // through onTriggerEnter instead of blocking.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  // Offset of the shape from the object's origin, in the object's local space (metres
  // before the object's scale).
  vec3 center() const { return center_; }
  void setCenter(vec3 center);

  // The shape's world-space axis-aligned bounding box, from the transform as it is now.
  Bounds bounds() const;

  // The world this collider is in, or nullptr while it is disabled or inactive.
  PhysicsWorld* world() const { return world_; }
  // The rigid body that carries this collider, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  // Rebuilds the shape in the world after a shape field changed.
  void shapeChanged();
  // The world-space bounds of the shape at the transform's current pose.
  virtual Bounds computeBounds() const = 0;
  // Bounds of a box of `halfExtents` around `localCenter` in the object's local space.
  Bounds localBoxBounds(vec3 localCenter, vec3 halfExtents) const;

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  friend struct ColliderEntry;
  // Calls onTriggerEnter(other) on every component of `object`.
  static void deliverTriggerEnter(GameObject& object, Collider& other);

  ColliderShape shape_;
  bool trigger_ = false;
  vec3 center_{0.0f};
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
