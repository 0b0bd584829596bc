#pragma once

#include "core/component.h"
#include "core/transform.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

// How addForce and addTorque apply their amount.
enum class ForceMode {
  Force,           // newtons (or newton metres), spread over the next physics step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Class representing a simulated body: the physics steps move its object under gravity,
// forces and contacts and write the pose back to the transform. Its shape is the first
// enabled, non-trigger collider on the same object (a body without one falls but touches
// nothing), centred on that collider's centre. A kinematic body follows its transform
// instead and pushes dynamic bodies out of its way.
class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // Mass in kilograms; at least a small positive amount.
  float mass() const { return mass_; }
  void setMass(float kilograms);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool enabled);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  // Linear and angular damping, as the fraction of speed lost per second (0 to 1).
  float drag() const { return drag_; }
  void setDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond);

  // Linear velocity in world metres per second.
  vec3 velocity() const;
  void setVelocity(vec3 metresPerSecond);
  // Angular velocity in world radians per second.
  vec3 angularVelocity() const;
  void setAngularVelocity(vec3 radiansPerSecond);

  // Pushes the body through its centre; see ForceMode for the unit. Forces last for the
  // next physics step only. Ignored while the body is disabled or kinematic.
  void addForce(vec3 force, ForceMode mode = ForceMode::Force);
  // Turns the body about its centre; see ForceMode for the unit.
  void addTorque(vec3 torque, ForceMode mode = ForceMode::Force);

  // A body at rest sleeps until something touches or pushes it.
  bool isSleeping() const;
  void wakeUp();

  // The world this body is in, or nullptr while it is disabled or inactive.
  PhysicsWorld* world() const { return world_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Kept while out of the world, handed to the simulation when it joins.
  vec3 velocity_{0.0f};
  vec3 angularVelocity_{0.0f};
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
};

}  // namespace engine
