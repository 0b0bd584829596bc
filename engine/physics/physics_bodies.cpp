// The rigid-body side of the physics world: the bodies, the static copies of colliders near
// them, and the simulation step.

#include <algorithm>
#include <cmath>

#include "physics/detail/bullet_world.h"
#include "physics/rigidbody.h"

namespace engine {
namespace {

// Space around a moving rigid body whose static colliders are copied into the simulation,
// so the copies change only every so often (metres).
constexpr float kRegionPad = 1.0f;

// Touching faces count as inside, so a box holds itself. A single axis sticking out is enough for
// false, which makes updateRegion gather again.
bool holds(const Bounds& outer, const Bounds& inner) {
  const vec3 lo = outer.min();
  const vec3 hi = outer.max();
  const vec3 innerLo = inner.min();
  const vec3 innerHi = inner.max();
  return innerLo.x >= lo.x && innerLo.y >= lo.y && innerLo.z >= lo.z && innerHi.x <= hi.x &&
         innerHi.y <= hi.y && innerHi.z <= hi.z;
}

}  // namespace

// Triggers, character shapes, terrain and triangle meshes never give a body its shape; a collider
// turned down here is passed over by pickSource.
bool PhysicsWorld::Impl::eligibleAsBodyShape(const Collider& collider) {
  const ColliderShape shape = collider.shape();
  return !collider.isTrigger() && shape != ColliderShape::Character &&
         shape != ColliderShape::Terrain && shape != ColliderShape::Mesh;
}

// Returns the first usable collider on the rigidbody's own game object: one that has an entry, is
// not `except` and is not carried by a body yet. Null is a normal answer, and setBodySource
// accepts it.
ColliderEntry* PhysicsWorld::Impl::pickSource(const Rigidbody& rigidbody,
                                              const ColliderEntry* except) const {
  for (Collider* collider : rigidbody.gameObject()->getComponents<Collider>()) {
    ColliderEntry* entry = collider->entry_;
    if (entry && entry != except && !entry->body && eligibleAsBodyShape(*collider)) return entry;
  }
  return nullptr;
}

// Applies the rigidbody's current settings and shape. The body leaves the simulation and is added
// again because Bullet chooses the collision group while adding, from the kinematic and static
// flags. Velocities survive for a dynamic body and are zeroed for a kinematic one.
void PhysicsWorld::Impl::configureBody(BodyEntry& body) {
  btRigidBody& rb = *body.body;
  const Rigidbody& settings = *body.rigidbody;
  if (rb.isInWorld()) sim.removeRigidBody(&rb);
  btCollisionShape* shape = body.source ? body.source->shape.get() : &noShape;
  rb.setCollisionShape(shape);
  if (settings.isKinematic()) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass means zero inverse mass, so contacts cannot push a kinematic body.
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Without a source, the ball formula 2/5 m r² with r = 0.1 m applies: 5 kg gives 0.02 about
    // each axis.
    btVector3 inertia(1, 1, 1);
    if (body.source) {
      shape->calculateLocalInertia(settings.mass(), inertia);
    } else {
      // A body without a shape still turns: give it the inertia of a 10 cm ball.
      inertia = btVector3(1, 1, 1) * (0.4f * settings.mass() * 0.01f);
    }
    rb.setMassProps(settings.mass(), inertia);
    // The state must be forced: a plain change is ignored while DISABLE_DEACTIVATION is set, so a
    // body that was kinematic could never sleep again.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  rb.updateInertiaTensor();
  rb.setDamping(settings.drag(), settings.angularDrag());
  // Set before adding, so that Bullet does not give the body the world's gravity in place of its
  // own.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  sim.addRigidBody(&rb);
  const bool falls = settings.useGravity() && !settings.isKinematic();
  // Bullet stores this acceleration multiplied by the mass, so it has to follow setMassProps.
  rb.setGravity(falls ? toBt(gravity) : btVector3(0, 0, 0));
  // Only dynamic bodies refresh their region in step(), so a kinematic body must not go on holding
  // static copies.
  if (settings.isKinematic()) releaseMirrors(body);
  body.regionValid = false;
}

// Keeps both directions of the link between body and collider in agreement. `source` may be null,
// but it must not be carried by another body, whose pointer to it would remain. The static copy
// goes before the body enters the simulation, or the body would collide with its own shape.
void PhysicsWorld::Impl::setBodySource(BodyEntry& body, ColliderEntry* source) {
  if (body.source) body.source->body = nullptr;
  body.source = source;
  if (source) {
    source->body = &body;
    // The body now carries this shape; no static copy of it may stay behind.
    dropMirror(*source);
    std::erase(body.mirrors, source);
  }
  configureBody(body);
  placeBody(body);
}

// Moves the body to where its transform is now, without sweeping. A moved kinematic body wakes
// every dynamic one, since a sleeping body resting on it would not notice that its support has
// gone.
void PhysicsWorld::Impl::placeBody(BodyEntry& body) {
  btTransform pose;
  if (body.source) {
    pose = shapePose(*body.source);
  } else {
    pose = btTransform(toBt(body.transform->rotation()), toBt(body.transform->position()));
  }
  btRigidBody& rb = *body.body;
  rb.setWorldTransform(pose);
  // Kinematic bodies are placed, not swept: no velocity is read from the jump.
  rb.setInterpolationWorldTransform(pose);
  if (rb.isInWorld()) sim.updateSingleAabb(&rb);
  if (!body.rigidbody->isKinematic()) {
    rb.activate(true);
  } else {
    for (auto& other : bodies) {
      if (other.get() != &body && !other->rigidbody->isKinematic()) other->body->activate(true);
    }
  }
  body.version = body.transform->version();
}

// One static copy serves all bodies near a collider: the first user creates it, later ones only
// raise the count. The caller must make sure the body does not list the entry already, or it would
// be counted twice.
void PhysicsWorld::Impl::addMirror(BodyEntry& body, ColliderEntry& entry) {
  body.mirrors.push_back(&entry);
  if (entry.mirrorUsers++ > 0) return;
  entry.mirror = std::make_unique<btCollisionObject>();
  entry.mirror->setCollisionShape(entry.shape.get());
  freshPose(entry);
  entry.mirror->setWorldTransform(entry.object->getWorldTransform());
  entry.mirror->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  entry.mirror->setUserPointer(&entry);
  // Static copies meet everything except the static group, so they never pair with each other or
  // with kinematic bodies, which Bullet also files as static.
  sim.addCollisionObject(entry.mirror.get(), btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::releaseMirrors(BodyEntry& body) {
  for (ColliderEntry* entry : body.mirrors) {
    // The copy is destroyed only when its last user lets go, and it leaves the simulation first
    // because Bullet keeps a plain pointer to it.
    if (--entry->mirrorUsers == 0 && entry->mirror) {
      sim.removeCollisionObject(entry->mirror.get());
      entry->mirror.reset();
    }
  }
  body.mirrors.clear();
  body.regionValid = false;
}

// Takes the copy from all bodies at once, whatever the count. Those that had it are woken, as they
// may have been resting on it.
void PhysicsWorld::Impl::dropMirror(ColliderEntry& entry) {
  for (auto& body : bodies) {
    if (std::erase(body->mirrors, &entry) > 0) body->body->activate(true);
  }
  entry.mirrorUsers = 0;
  if (entry.mirror) {
    sim.removeCollisionObject(entry.mirror.get());
    entry.mirror.reset();
  }
}

// Gives a collider to bodies whose region it now meets. Without this they would miss it until
// their region is next rebuilt. Bodies without a valid region are skipped, because updateRegion
// gathers afresh for them.
void PhysicsWorld::Impl::offerMirror(ColliderEntry& entry) {
  if (entry.trigger || entry.body) return;
  for (auto& body : bodies) {
    if (!body->regionValid || !body->region.intersects(entry.aabb)) continue;
    if (std::find(body->mirrors.begin(), body->mirrors.end(), &entry) != body->mirrors.end()) {
      continue;
    }
    addMirror(*body, entry);
    body->body->activate(true);
  }
}

// Rebuilds the body's static surroundings only when its near future no longer fits the region. At
// 10 m/s and a 0.02 s step, `reach` expands the box by 0.45 but a new region expands it by 2, so
// many steps can pass between searches.
void PhysicsWorld::Impl::updateRegion(BodyEntry& body, double step) {
  btVector3 lo;
  btVector3 hi;
  body.body->getAabb(lo, hi);
  const Bounds now = Bounds::fromMinMax(fromBt(lo), fromBt(hi));
  const float speed = body.body->getLinearVelocity().length();
  const Bounds reach = now.expanded(speed * float(step) * 2.0f + 0.05f);
  if (body.regionValid && holds(body.region, reach)) return;

  body.region = now.expanded(kRegionPad + speed * 0.1f);
  body.regionValid = true;
  std::vector<ColliderEntry*> wanted;
  forEachInBox(body.region, [&](ColliderEntry& entry) {
    // Shapes carried by bodies are in the simulation already.
    if (!entry.body && entry.aabb.intersects(body.region)) wanted.push_back(&entry);
  });
  // Copies still wanted move across with their count untouched; what remains in `previous` has
  // left the region and is released below. This avoids removing and adding the same object again.
  std::vector<ColliderEntry*> previous = std::move(body.mirrors);
  body.mirrors.clear();
  for (ColliderEntry* entry : wanted) {
    auto kept = std::find(previous.begin(), previous.end(), entry);
    if (kept != previous.end()) {
      body.mirrors.push_back(entry);
      previous.erase(kept);
    } else {
      addMirror(body, *entry);
    }
  }
  for (ColliderEntry* stale : previous) {
    if (--stale->mirrorUsers == 0 && stale->mirror) {
      sim.removeCollisionObject(stale->mirror.get());
      stale->mirror.reset();
    }
  }
}

// Surroundings are refreshed before Bullet moves anything, so the static copies are there to
// collide with. Afterwards the new poses are written back to the transforms and the query objects.
void PhysicsWorld::Impl::step(double stepLength, vec3 /*gravity*/) {
  bool awake = false;
  for (auto& body : bodies) {
    if (!body->rigidbody->isKinematic() && body->body->isActive()) {
      awake = true;
      updateRegion(*body, stepLength);
    }
  }
  // Nothing to simulate: the step costs nothing, which matters when slow motion runs
  // hundreds of steps a frame.
  if (!awake) return;
  // One Bullet step of exactly this length, whatever the length.
  sim.stepSimulation(btScalar(stepLength), 1, btScalar(stepLength));

  for (auto& body : bodies) {
    // Activity is tested again because the step itself can wake bodies by contact or put them to
    // sleep.
    if (body->rigidbody->isKinematic() || !body->body->isActive()) continue;
    const btTransform& pose = body->body->getWorldTransform();
    const quat rotation = fromBt(pose.getRotation());
    vec3 position = fromBt(pose.getOrigin());
    if (body->source) {
      // The body's origin is the collider's centre, not the object's. With centre (0, 1, 0), scale
      // 2 and no rotation, a body at height 5 puts the object at height 3.
      const vec3 offset = body->source->collider->center() * body->transform->lossyScale();
      position -= rotation * offset;
    }
    body->transform->setPositionAndRotation(position, rotation);
    // Records the version after our own write, as placeBody does.
    body->version = body->transform->version();
    if (ColliderEntry* source = body->source) {
      source->object->setWorldTransform(pose);
      query.updateSingleAabb(source->object.get());
      source->leafKnown = false;
      refreshWorldShape(*source);
      source->version = source->transform->version();
      markMoved(*source);
    }
  }
}

// Does nothing for a rigidbody that already has an entry. The velocities given at the end are
// those removeBody saved, so a dynamic body that is taken out and added again keeps its motion.
void PhysicsWorld::addBody(Rigidbody& rigidbody) {
  if (rigidbody.entry_) return;
  Impl& impl = *impl_;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& body = *owned;
  body.rigidbody = &rigidbody;
  body.transform = rigidbody.transform();
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &impl.noShape);
  body.body = std::make_unique<btRigidBody>(info);
  // The body joins the list before setBodySource, which walks that list. The reference `body`
  // stays good because only the owning pointer moves.
  impl.bodies.push_back(std::move(owned));
  rigidbody.world_ = this;
  rigidbody.entry_ = &body;
  ColliderEntry* source = impl.pickSource(rigidbody, nullptr);
  // Called even with a null source, since this is what puts the body into the simulation.
  impl.setBodySource(body, source);
  if (!rigidbody.isKinematic()) {
    body.body->setLinearVelocity(toBt(rigidbody.velocity_));
    body.body->setAngularVelocity(toBt(rigidbody.angularVelocity_));
  }
}

// Copies are released and links cleared while the entry still exists; the final erase destroys it,
// and `body` must not be used after that.
void PhysicsWorld::removeBody(Rigidbody& rigidbody) {
  BodyEntry* body = rigidbody.entry_;
  if (!body) return;
  Impl& impl = *impl_;
  rigidbody.velocity_ = fromBt(body->body->getLinearVelocity());
  rigidbody.angularVelocity_ = fromBt(body->body->getAngularVelocity());
  impl.releaseMirrors(*body);
  if (body->body->isInWorld()) impl.sim.removeRigidBody(body->body.get());
  if (body->source) body->source->body = nullptr;
  rigidbody.world_ = nullptr;
  rigidbody.entry_ = nullptr;
  std::erase_if(impl.bodies, [body](const auto& owned) { return owned.get() == body; });
}

// Any change goes through the full set-up, which also makes the next step gather the surroundings
// again.
void PhysicsWorld::bodySettingsChanged(Rigidbody& rigidbody) {
  if (BodyEntry* body = rigidbody.entry_) {
    impl_->configureBody(*body);
    body->body->activate(true);
  }
}

// The rigidbody must be in the world: `entry_` is followed without a test here and in the
// functions below.
vec3 PhysicsWorld::bodyVelocity(const Rigidbody& rigidbody) const {
  return fromBt(rigidbody.entry_->body->getLinearVelocity());
}

vec3 PhysicsWorld::bodyAngularVelocity(const Rigidbody& rigidbody) const {
  return fromBt(rigidbody.entry_->body->getAngularVelocity());
}

// Replaces both velocities, and wakes the body because a sleeping one is not moved. Kinematic
// bodies ignore the call.
void PhysicsWorld::setBodyVelocity(Rigidbody& rigidbody, vec3 linear, vec3 angular) {
  btRigidBody& body = *rigidbody.entry_->body;
  if (rigidbody.isKinematic()) return;
  body.setLinearVelocity(toBt(linear));
  body.setAngularVelocity(toBt(angular));
  body.activate(true);
}

// Force and Acceleration act over the next step, while Impulse and VelocityChange alter the
// velocity at once. For 2 kg, an amount of 10 and a 0.02 s step, they add 0.1, 0.2, 5 and 10 m/s
// in that order.
void PhysicsWorld::pushBody(Rigidbody& rigidbody, vec3 amount, ForceMode mode, bool torque) {
  btRigidBody& body = *rigidbody.entry_->body;
  const btVector3 value = toBt(amount);
  if (torque) {
    // Inertia in world space: R * I * R^T, from the body's local principal inertia.
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    // A zero inverse means the body cannot turn about that axis; it stays zero here instead of
    // dividing by zero.
    const btVector3 local(inverse.x() > 0 ? 1 / inverse.x() : 0,
                          inverse.y() > 0 ? 1 / inverse.y() : 0,
                          inverse.z() > 0 ? 1 / inverse.z() : 0);
    const btMatrix3x3 inertia = basis.scaled(local) * basis.transpose();
    switch (mode) {
      case ForceMode::Force:
        body.applyTorque(value);
        break;
      case ForceMode::Acceleration:
        // Bullet will multiply by the inverse inertia, which cancels this factor and leaves
        // `value` as the angular acceleration.
        body.applyTorque(inertia * value);
        break;
      case ForceMode::Impulse:
        body.applyTorqueImpulse(value);
        break;
      case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + value);
        break;
    }
  } else {
    switch (mode) {
      case ForceMode::Force:
        body.applyCentralForce(value);
        break;
      case ForceMode::Acceleration:
        body.applyCentralForce(value * rigidbody.mass());
        break;
      case ForceMode::Impulse:
        body.applyCentralImpulse(value);
        break;
      case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + value);
        break;
    }
  }
  // Bullet clears forces after a step, so one given to a body left asleep would be lost.
  body.activate(true);
}

// Kinematic bodies never report sleeping, as configureBody turns deactivation off for them.
bool PhysicsWorld::bodySleeping(const Rigidbody& rigidbody) const {
  return !rigidbody.entry_->body->isActive();
}

// Also restarts Bullet's sleep timer, so the body does not doze off again at once.
void PhysicsWorld::wakeBody(Rigidbody& rigidbody) {
  rigidbody.entry_->body->activate(true);
}

}  // namespace engine
