#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/layers.h"
#include "core/system.h"
#include "core/transform.h"
#include "physics/raycast_hit.h"
#include "physics/rigidbody.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class CharacterController;
class TerrainCollider;
namespace physics_detail {
struct WorldShape;
}

// Class representing the physics of the running engine: the colliders of enabled
// components, the rigid bodies it steps, the trigger volumes it watches, and the queries
// game code asks of it. Its job in the frame: once per fixed step, after every component's
// fixed step, bring moved colliders up to date, simulate rigid bodies for exactly that step
// and deliver trigger entries. Components register themselves when enabled, so it needs no
// setup: PhysicsWorld::of(engine) adds it on first use.
//
// Colliders follow their transforms once per frame, at its first physics step or query
// (character controllers and rigid bodies as they move); syncTransforms() makes other moves
// visible at once. Queries never report trigger colliders.
//
// Trigger entries: when a solid collider (a character controller and a rigid body's
// collider included) comes to overlap an enabled trigger, both objects' enabled components
// get onTriggerEnter with the other collider, once, after the physics step that noticed it.
// Leaving and coming back, or being enabled inside, is a new entry. Triggers do not enter
// each other, and colliders on the trigger's own object are not entries.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's physics world, added on first use.
  static PhysicsWorld& of(Engine& engine);

  // The closest collider on a layer in `layerMask` that the ray from `origin` along
  // `direction` (any length, not zero) strikes within `maxDistance` metres, or nothing.
  // A ray that starts inside a box, sphere or capsule does not strike that shape; it does
  // strike terrain and triangle meshes from either side.
  std::optional<RaycastHit> raycast(vec3 origin, vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = kAllLayers);
  // Every collider the same ray strikes, once each at the point nearest the origin,
  // ordered from the FARTHEST to the NEAREST: the last entry is the hit nearest the origin
  // (the same hit raycast returns). Empty when nothing is struck.
  std::vector<RaycastHit> raycastAll(vec3 origin, vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     std::uint32_t layerMask = kAllLayers);
  // Every non-trigger collider on a layer in `layerMask` whose bounds overlap `box`.
  std::vector<Collider*> overlapBounds(const Bounds& box, std::uint32_t layerMask = kAllLayers);

  // Brings every collider whose transform changed up to date now.
  void syncTransforms();

  // Gravity for rigid bodies (metres per second squared).
  vec3 gravity() const { return gravity_; }
  void setGravity(vec3 gravity);

  // Every collider in the world (enabled and active), in the order they joined; one that
  // is disabled and enabled again joins anew.
  std::vector<Collider*> colliders() const;
  std::size_t colliderCount() const;
  // Rigid bodies in the world, kinematic ones included.
  std::size_t rigidbodyCount() const;

  // Engine system hooks.
  void physicsStep(double step) override;
  void sceneUnloaded() override;

  // The Bullet side, defined only where the physics sources need it.
  class Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  // Called by the components as they join, leave or change.
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void rebuildCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void bodySettingsChanged(Rigidbody& body);
  vec3 bodyVelocity(const Rigidbody& body) const;
  vec3 bodyAngularVelocity(const Rigidbody& body) const;
  void setBodyVelocity(Rigidbody& body, vec3 linear, vec3 angular);
  void pushBody(Rigidbody& body, vec3 amount, ForceMode mode, bool torque);
  bool bodySleeping(const Rigidbody& body) const;
  void wakeBody(Rigidbody& body);

  // Character moves: the solid shapes near a box (terrains excluded), with the top heights
  // of the large flat ground boxes the whole box stands over apart (they support a capsule
  // there as a level terrain would), the terrains, the triangles of a mesh collider inside
  // a box (world space, three corners each), and the controller's new pose.
  void gatherObstacles(const Bounds& box, const Collider& self,
                       std::vector<const physics_detail::WorldShape*>& out,
                       std::vector<float>& groundTops);
  const std::vector<const TerrainCollider*>& terrains() const;
  void meshTriangles(const Collider& mesh, const Bounds& box, std::vector<vec3>& corners);
  void controllerMoved(CharacterController& controller);
  // Brings every collider up to date once per frame, before its first step or query.
  void syncIfStale();
  // Checks a ray's arguments, normalises its direction and cuts its length to the world.
  bool prepareRay(vec3 origin, vec3& direction, float maxDistance, std::uint32_t layerMask,
                  float& length);

  Engine& engine_;
  vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
