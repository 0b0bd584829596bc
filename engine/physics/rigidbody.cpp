/*
 * Holds a body's settings and passes every change on to the physics world while the body is in
 * one. Enabling joins the world of the object's engine; disabling or destroying leaves it. The
 * world pointer decides where velocities are read: from the simulation while it is set, from the
 * stored fields otherwise. Forces are not stored, so a push outside a world is dropped.
 */
#include "physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "physics/physics_world.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-4f;

}  // namespace

// Reads velocities through the getters because the fields hold only the last values set, not what
// the simulation made of them. The world and entry pointers keep their null defaults, so the copy
// starts outside any world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::setMass(float kilograms) {
  // NaN and infinity become 1 kg; zero and negative values rise to the minimum, so -5 gives
  // 0.0001.
  mass_ = std::isfinite(kilograms) ? std::max(kilograms, kMinMass) : 1.0f;
  if (world_) world_->bodySettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool enabled) {
  useGravity_ = enabled;
  if (world_) world_->bodySettingsChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (world_) world_->bodySettingsChanged(*this);
}

void Rigidbody::setDrag(float perSecond) {
  drag_ = std::clamp(perSecond, 0.0f, 1.0f);
  if (world_) world_->bodySettingsChanged(*this);
}

void Rigidbody::setAngularDrag(float perSecond) {
  angularDrag_ = std::clamp(perSecond, 0.0f, 1.0f);
  if (world_) world_->bodySettingsChanged(*this);
}

vec3 Rigidbody::velocity() const {
  return world_ ? world_->bodyVelocity(*this) : velocity_;
}

void Rigidbody::setVelocity(vec3 metresPerSecond) {
  velocity_ = metresPerSecond;
  // The world takes both velocities together, so the current spin is read back and passed along
  // unchanged.
  if (world_) world_->setBodyVelocity(*this, metresPerSecond, angularVelocity());
}

vec3 Rigidbody::angularVelocity() const {
  return world_ ? world_->bodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (world_) world_->setBodyVelocity(*this, velocity(), radiansPerSecond);
}

void Rigidbody::addForce(vec3 force, ForceMode mode) {
  if (world_ && !kinematic_) world_->pushBody(*this, force, mode, false);
}

void Rigidbody::addTorque(vec3 torque, ForceMode mode) {
  if (world_ && !kinematic_) world_->pushBody(*this, torque, mode, true);
}

bool Rigidbody::isSleeping() const {
  return world_ && world_->bodySleeping(*this);
}

void Rigidbody::wakeUp() {
  if (world_) world_->wakeBody(*this);
}

void Rigidbody::onEnable() {
  PhysicsWorld::of(gameObject()->engine()).addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

}  // namespace engine
