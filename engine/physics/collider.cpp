#include "physics/collider.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "physics/physics_world.h"

namespace engine {

Collider::Collider(ColliderShape shape) : shape_(shape) {}

Collider::Collider(const Collider& other)
    : Component(other), shape_(other.shape_), trigger_(other.trigger_), center_(other.center_) {}

Collider::~Collider() {
  // Normally onDisable has already left the world; this covers teardown paths without it.
  if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(vec3 center) {
  center_ = center;
  shapeChanged();
}

Bounds Collider::bounds() const {
  return computeBounds();
}

void Collider::onEnable() {
  PhysicsWorld::of(gameObject()->engine()).addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (world_) world_->rebuildCollider(*this);
}

Bounds Collider::localBoxBounds(vec3 localCenter, vec3 halfExtents) const {
  const mat4 toWorld = transform()->localToWorld();
  const vec3 center = vec3(toWorld * vec4(localCenter, 1.0f));
  const glm::mat3 basis(toWorld);
  vec3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(basis[axis]) * halfExtents[axis];
  return Bounds::fromCenterExtents(center, extents);
}

void Collider::deliverTriggerEnter(GameObject& object, Collider& other) {
  // onTriggerEnter is protected in Component; naming it through this class is allowed, and
  // the member pointer then calls the override of whichever component it is given.
  void (Component::*hook)(Collider&) = &Collider::onTriggerEnter;
  const Ref<Collider> otherRef(&other);
  // A hook may add or remove components: walk by index and stop if `other` is destroyed.
  for (std::size_t i = 0; i < object.components().size() && otherRef; ++i) {
    Component& component = *object.components()[i];
    if (component.isActiveAndEnabled()) (component.*hook)(other);
  }
}

}  // namespace engine
