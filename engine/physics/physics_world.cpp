#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "physics/character_controller.h"
#include "physics/detail/bullet_world.h"
#include "physics/rigidbody.h"
#include "physics/terrain_collider.h"

namespace engine {
namespace {

// Space around a moving rigid body whose static colliders are copied into the simulation,
// so the copies change only every so often (metres).
constexpr float kRegionPad = 1.0f;

bool eligibleAsBodyShape(const Collider& collider) {
  const ColliderShape shape = collider.shape();
  return !collider.isTrigger() && shape != ColliderShape::Character &&
         shape != ColliderShape::Terrain && shape != ColliderShape::Mesh;
}

bool holds(const Bounds& outer, const Bounds& inner) {
  const vec3 lo = outer.min();
  const vec3 hi = outer.max();
  const vec3 innerLo = inner.min();
  const vec3 innerHi = inner.max();
  return innerLo.x >= lo.x && innerLo.y >= lo.y && innerLo.z >= lo.z && innerHi.x <= hi.x &&
         innerHi.y <= hi.y && innerHi.z <= hi.z;
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  // The query tree only answers rays and box searches: it never looks for pairs.
  queryTree.m_deferedcollide = true;
  // A moving leaf's box is stretched ahead of it by its own half size, so a walking animal
  // re-fits the tree every few steps instead of every step.
  queryTree.setVelocityPrediction(1.0f);
  btContactSolverInfo& solverInfo = sim.getSolverInfo();
  // Physics steps shrink to microseconds in slow motion. Correcting overlap through the
  // velocity (the default for shallow overlaps) would then add speeds of km/s; split
  // impulses correct position separately at every depth.
  solverInfo.m_splitImpulse = 1;
  solverInfo.m_splitImpulsePenetrationThreshold = 1e30f;
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's worlds touch their objects when destroyed: take every object out first.
  for (auto& body : bodies) {
    if (body->body->isInWorld()) sim.removeRigidBody(body->body.get());
  }
  for (auto& entry : entries) {
    if (entry->mirror) sim.removeCollisionObject(entry->mirror.get());
    if (entry->inTree) query.removeCollisionObject(entry->object.get());
  }
}

bool PhysicsWorld::Impl::solidBounds(vec3& lo, vec3& hi) const {
  bool any = false;
  if (queryTree.m_sets[0].m_root) {
    btVector3 treeLo;
    btVector3 treeHi;
    queryTree.getBroadphaseAabb(treeLo, treeHi);
    lo = fromBt(treeLo);
    hi = fromBt(treeHi);
    any = true;
  }
  for (const ColliderEntry* terrain : terrainEntries) {
    lo = any ? glm::min(lo, terrain->aabb.min()) : terrain->aabb.min();
    hi = any ? glm::max(hi, terrain->aabb.max()) : terrain->aabb.max();
    any = true;
  }
  return any;
}

void PhysicsWorld::Impl::markMoved(ColliderEntry& entry) {
  // Without triggers nothing reads the queue; a trigger that joins later checks everything.
  if (entry.moved || triggers.empty()) return;
  entry.moved = true;
  moved.push_back(&entry);
}

void PhysicsWorld::Impl::place(ColliderEntry& entry) {
  if (shapeDims(entry) != entry.dims && entry.collider->shape() != ColliderShape::Terrain) {
    // The scale changed the shape's size: swap in a new shape everywhere it is used.
    buildShape(entry);
    entry.object->setCollisionShape(entry.shape.get());
    if (entry.mirror) entry.mirror->setCollisionShape(entry.shape.get());
    if (entry.body) {
      configureBody(*entry.body);
    }
  }
  entry.object->setWorldTransform(shapePose(entry));
  if (entry.inTree) query.updateSingleAabb(entry.object.get());
  if (entry.mirror) {
    entry.mirror->setWorldTransform(entry.object->getWorldTransform());
    sim.updateSingleAabb(entry.mirror.get());
    for (auto& body : bodies) {
      if (std::find(body->mirrors.begin(), body->mirrors.end(), &entry) != body->mirrors.end()) {
        body->body->activate(true);
      }
    }
  }
  refreshWorldShape(entry);
  entry.version = entry.transform->version();
  markMoved(entry);
  offerMirror(entry);
}

void PhysicsWorld::Impl::syncAll() {
  for (auto& body : bodies) {
    if (body->transform->version() != body->version) placeBody(*body);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ColliderEntry& entry = *entries[i];
    if (entry.transform->version() != entry.version) place(entry);
  }
  // Leaves inserted one by one make a poor tree for long rays: after many joins or leaves
  // (a scene build), rebuild it whole; otherwise refine it a little at a time.
  btDbvt& tree = queryTree.m_sets[0];
  if (treeChanges > 64 && treeChanges * 8 > std::size_t(tree.m_leaves)) {
    tree.optimizeTopDown();
    treeChanges = 0;
  } else {
    tree.optimizeIncremental(1 + tree.m_leaves / 128);
  }
}

void PhysicsWorld::Impl::forgetInTriggers(ColliderEntry& entry) {
  for (ColliderEntry* trigger : triggers) std::erase(trigger->inside, &entry);
  if (entry.trigger) {
    entry.inside.clear();
    std::erase(triggers, &entry);
  }
  if (entry.moved) {
    std::erase(moved, &entry);
    entry.moved = false;
  }
}

ColliderEntry* PhysicsWorld::Impl::pickSource(const Rigidbody& rigidbody,
                                              const ColliderEntry* except) const {
  for (Collider* collider : rigidbody.gameObject()->getComponents<Collider>()) {
    ColliderEntry* entry = collider->entry_;
    if (entry && entry != except && !entry->body && eligibleAsBodyShape(*collider)) return entry;
  }
  return nullptr;
}

void PhysicsWorld::Impl::configureBody(BodyEntry& body) {
  btRigidBody& rb = *body.body;
  const Rigidbody& settings = *body.rigidbody;
  if (rb.isInWorld()) sim.removeRigidBody(&rb);
  btCollisionShape* shape = body.source ? body.source->shape.get() : &noShape;
  rb.setCollisionShape(shape);
  if (settings.isKinematic()) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(1, 1, 1);
    if (body.source) {
      shape->calculateLocalInertia(settings.mass(), inertia);
    } else {
      // A body without a shape still turns: give it the inertia of a 10 cm ball.
      inertia = btVector3(1, 1, 1) * (0.4f * settings.mass() * 0.01f);
    }
    rb.setMassProps(settings.mass(), inertia);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  rb.updateInertiaTensor();
  rb.setDamping(settings.drag(), settings.angularDrag());
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  sim.addRigidBody(&rb);
  const bool falls = settings.useGravity() && !settings.isKinematic();
  rb.setGravity(falls ? toBt(gravity) : btVector3(0, 0, 0));
  if (settings.isKinematic()) releaseMirrors(body);
  body.regionValid = false;
}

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

void PhysicsWorld::Impl::addMirror(BodyEntry& body, ColliderEntry& entry) {
  body.mirrors.push_back(&entry);
  if (entry.mirrorUsers++ > 0) return;
  entry.mirror = std::make_unique<btCollisionObject>();
  entry.mirror->setCollisionShape(entry.shape.get());
  entry.mirror->setWorldTransform(entry.object->getWorldTransform());
  entry.mirror->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  entry.mirror->setUserPointer(&entry);
  sim.addCollisionObject(entry.mirror.get(), btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::releaseMirrors(BodyEntry& body) {
  for (ColliderEntry* entry : body.mirrors) {
    if (--entry->mirrorUsers == 0 && entry->mirror) {
      sim.removeCollisionObject(entry->mirror.get());
      entry->mirror.reset();
    }
  }
  body.mirrors.clear();
  body.regionValid = false;
}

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
    if (body->rigidbody->isKinematic() || !body->body->isActive()) continue;
    const btTransform& pose = body->body->getWorldTransform();
    const quat rotation = fromBt(pose.getRotation());
    vec3 position = fromBt(pose.getOrigin());
    if (body->source) {
      const vec3 offset = body->source->collider->center() * body->transform->lossyScale();
      position -= rotation * offset;
    }
    body->transform->setPositionAndRotation(position, rotation);
    body->version = body->transform->version();
    if (ColliderEntry* source = body->source) {
      source->object->setWorldTransform(pose);
      query.updateSingleAabb(source->object.get());
      refreshWorldShape(*source);
      source->version = source->transform->version();
      markMoved(*source);
    }
  }
}

bool PhysicsWorld::Impl::overlaps(ColliderEntry& trigger, ColliderEntry& other) {
  using Kind = physics_detail::WorldShape::Kind;
  if (trigger.collider->gameObject() == other.collider->gameObject()) return false;
  if (!trigger.aabb.intersects(other.aabb)) return false;
  const physics_detail::WorldShape& a = trigger.world;
  const physics_detail::WorldShape& b = other.world;
  if (a.kind == Kind::Empty || b.kind == Kind::Empty) return false;
  physics_detail::Contact contact;
  if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
    return physics_detail::capsuleCapsule(a.a, a.b, a.radius, b.a, b.b, b.radius, 0.0f, contact);
  }
  if (a.kind == Kind::Capsule && b.kind == Kind::Box) {
    return physics_detail::capsuleBox(a.a, a.b, a.radius, b.box, 0.0f, contact);
  }
  if (a.kind == Kind::Box && b.kind == Kind::Capsule) {
    return physics_detail::capsuleBox(b.a, b.b, b.radius, a.box, 0.0f, contact);
  }
  if (a.kind == Kind::Box && b.kind == Kind::Box) return physics_detail::boxesOverlap(a.box, b.box);

  // Terrain and triangle meshes: ask Bullet. These pairs are tested only when one moved.
  struct AnyContact final : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (point.getDistance() <= 0.0f) found = true;
      return 0;
    }
  } result;
  query.contactPairTest(trigger.object.get(), other.object.get(), result);
  return result.found;
}

void PhysicsWorld::Impl::runTriggers() {
  if (moved.empty()) return;
  std::vector<ColliderEntry*> batch = std::move(moved);
  moved.clear();

  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
  auto check = [&](ColliderEntry& trigger, ColliderEntry& other) {
    const bool now = overlaps(trigger, other);
    auto at = std::find(trigger.inside.begin(), trigger.inside.end(), &other);
    const bool before = at != trigger.inside.end();
    if (now && !before) {
      trigger.inside.push_back(&other);
      entered.emplace_back(trigger.collider, other.collider);
    } else if (!now && before) {
      trigger.inside.erase(at);
    }
  };
  // Moved triggers keep their flag through the first loop and are checked against
  // everything in the second.
  std::vector<ColliderEntry*> movedTriggers;
  for (ColliderEntry* entry : batch) {
    if (entry->trigger) {
      movedTriggers.push_back(entry);
    } else {
      entry->moved = false;
    }
  }
  for (ColliderEntry* entry : batch) {
    if (entry->trigger) continue;
    for (ColliderEntry* trigger : triggers) {
      if (!trigger->moved) check(*trigger, *entry);
    }
  }
  for (ColliderEntry* trigger : movedTriggers) {
    trigger->moved = false;
    std::vector<ColliderEntry*> nowInside;
    forEachInBox(trigger->aabb, [&](ColliderEntry& other) {
      if (!overlaps(*trigger, other)) return;
      nowInside.push_back(&other);
      if (std::find(trigger->inside.begin(), trigger->inside.end(), &other) ==
          trigger->inside.end()) {
        entered.emplace_back(trigger->collider, other.collider);
      }
    });
    trigger->inside = std::move(nowInside);
  }

  // Hooks run after the pass: they may enable, disable or destroy colliders freely.
  for (const auto& [trigger, other] : entered) {
    if (!trigger || !other || !trigger->world() || !other->world()) continue;
    Collider::deliverTriggerEnter(*trigger->gameObject(), *other);
    if (!trigger || !other || !trigger->world() || !other->world()) continue;
    Collider::deliverTriggerEnter(*other->gameObject(), *trigger);
  }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->gravity = gravity_;
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world when the engine tears down: let them know it is gone.
  for (auto& entry : impl_->entries) {
    entry->collider->world_ = nullptr;
    entry->collider->entry_ = nullptr;
  }
  for (auto& body : impl_->bodies) {
    body->rigidbody->world_ = nullptr;
    body->rigidbody->entry_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* world = engine.system<PhysicsWorld>()) return *world;
  return engine.addSystem<PhysicsWorld>(engine);
}

void PhysicsWorld::addCollider(Collider& collider) {
  if (collider.entry_) return;
  Impl& impl = *impl_;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& entry = *owned;
  entry.collider = &collider;
  entry.transform = collider.transform();
  entry.index = impl.entries.size();
  entry.joined = ++impl.joinCount;
  entry.trigger = collider.isTrigger();
  impl.entries.push_back(std::move(owned));
  collider.world_ = this;
  collider.entry_ = &entry;

  impl.buildShape(entry);
  entry.object = std::make_unique<btCollisionObject>();
  entry.object->setCollisionShape(entry.shape.get());
  entry.object->setUserPointer(&entry);
  entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  entry.object->setWorldTransform(impl.shapePose(entry));
  impl.refreshWorldShape(entry);
  entry.version = entry.transform->version();
  if (entry.trigger) {
    // Triggers stay out of the tree: rays and character moves never see them.
    impl.triggers.push_back(&entry);
  } else if (collider.shape() == ColliderShape::Terrain) {
    // A terrain's box would cover the whole tree and slow every search through it: terrains
    // are kept aside and asked directly.
    impl.terrains.push_back(static_cast<const TerrainCollider*>(&collider));
    impl.terrainEntries.push_back(&entry);
  } else {
    impl.query.addCollisionObject(entry.object.get());
    entry.inTree = true;
    ++impl.treeChanges;
  }
  impl.markMoved(entry);
  if (entry.trigger) {
    // The queue may have been skipped while there were no triggers.
    if (!entry.moved) {
      entry.moved = true;
      impl.moved.push_back(&entry);
    }
  }

  if (!entry.trigger && eligibleAsBodyShape(collider)) {
    Rigidbody* rigidbody = collider.gameObject()->getComponent<Rigidbody>();
    if (rigidbody && rigidbody->entry_ && !rigidbody->entry_->source) {
      impl.setBodySource(*rigidbody->entry_, &entry);
      return;
    }
  }
  impl.offerMirror(entry);
}

void PhysicsWorld::removeCollider(Collider& collider) {
  ColliderEntry* entry = collider.entry_;
  if (!entry) return;
  Impl& impl = *impl_;
  impl.forgetInTriggers(*entry);
  impl.dropMirror(*entry);
  if (BodyEntry* body = entry->body) {
    entry->body = nullptr;
    body->source = nullptr;
    impl.setBodySource(*body, impl.pickSource(*body->rigidbody, entry));
  }
  if (entry->inTree) {
    impl.query.removeCollisionObject(entry->object.get());
    ++impl.treeChanges;
  }
  std::erase_if(impl.terrains, [&](const TerrainCollider* terrain) {
    return static_cast<const Collider*>(terrain) == &collider;
  });
  std::erase(impl.terrainEntries, entry);
  collider.world_ = nullptr;
  collider.entry_ = nullptr;
  // Swap-remove keeps the list dense; the moved entry learns its new place.
  const std::size_t index = entry->index;
  std::swap(impl.entries[index], impl.entries.back());
  impl.entries[index]->index = index;
  impl.entries.pop_back();
}

void PhysicsWorld::rebuildCollider(Collider& collider) {
  // A changed shape or trigger flag: leave and join again, keeping any rigid body on it.
  if (!collider.entry_) return;
  removeCollider(collider);
  addCollider(collider);
}

void PhysicsWorld::syncIfStale() {
  if (impl_->syncedFrame == engine_.time().frame) return;
  syncTransforms();
}

void PhysicsWorld::syncTransforms() {
  impl_->syncAll();
  impl_->syncedFrame = engine_.time().frame;
}

void PhysicsWorld::setGravity(vec3 gravity) {
  gravity_ = gravity;
  impl_->gravity = gravity;
  for (auto& body : impl_->bodies) {
    const Rigidbody& settings = *body->rigidbody;
    const bool falls = settings.useGravity() && !settings.isKinematic();
    body->body->setGravity(falls ? toBt(gravity) : btVector3(0, 0, 0));
    body->body->activate(true);
  }
}

std::vector<Collider*> PhysicsWorld::colliders() const {
  std::vector<ColliderEntry*> ordered;
  for (const auto& entry : impl_->entries) ordered.push_back(entry.get());
  // Removal swaps entries around; joining order is what callers expect.
  std::sort(ordered.begin(), ordered.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->joined < b->joined; });
  std::vector<Collider*> result;
  result.reserve(ordered.size());
  for (ColliderEntry* entry : ordered) result.push_back(entry->collider);
  return result;
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->entries.size();
}

std::size_t PhysicsWorld::rigidbodyCount() const {
  return impl_->bodies.size();
}

void PhysicsWorld::physicsStep(double step) {
  syncIfStale();
  if (!impl_->bodies.empty() && step > 0.0) impl_->step(step, gravity_);
  impl_->runTriggers();
}

void PhysicsWorld::sceneUnloaded() {
  // The scene's colliders left as their objects were destroyed; what stays belongs to kept
  // objects. Start the new scene with no remembered overlaps, so kept colliders that are
  // inside a new trigger enter it again.
  Impl& impl = *impl_;
  for (ColliderEntry* trigger : impl.triggers) trigger->inside.clear();
  for (ColliderEntry* entry : impl.moved) entry->moved = false;
  impl.moved.clear();
  for (auto& entry : impl.entries) impl.markMoved(*entry);
  for (ColliderEntry* trigger : impl.triggers) {
    if (!trigger->moved) {
      trigger->moved = true;
      impl.moved.push_back(trigger);
    }
  }
  for (auto& body : impl.bodies) impl.releaseMirrors(*body);
  impl.syncedFrame = ~std::uint64_t(0);
}

void PhysicsWorld::addBody(Rigidbody& rigidbody) {
  if (rigidbody.entry_) return;
  Impl& impl = *impl_;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& body = *owned;
  body.rigidbody = &rigidbody;
  body.transform = rigidbody.transform();
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &impl.noShape);
  body.body = std::make_unique<btRigidBody>(info);
  impl.bodies.push_back(std::move(owned));
  rigidbody.world_ = this;
  rigidbody.entry_ = &body;
  ColliderEntry* source = impl.pickSource(rigidbody, nullptr);
  impl.setBodySource(body, source);
  if (!rigidbody.isKinematic()) {
    body.body->setLinearVelocity(toBt(rigidbody.velocity_));
    body.body->setAngularVelocity(toBt(rigidbody.angularVelocity_));
  }
}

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

void PhysicsWorld::bodySettingsChanged(Rigidbody& rigidbody) {
  if (BodyEntry* body = rigidbody.entry_) {
    impl_->configureBody(*body);
    body->body->activate(true);
  }
}

vec3 PhysicsWorld::bodyVelocity(const Rigidbody& rigidbody) const {
  return fromBt(rigidbody.entry_->body->getLinearVelocity());
}

vec3 PhysicsWorld::bodyAngularVelocity(const Rigidbody& rigidbody) const {
  return fromBt(rigidbody.entry_->body->getAngularVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rigidbody, vec3 linear, vec3 angular) {
  btRigidBody& body = *rigidbody.entry_->body;
  if (rigidbody.isKinematic()) return;
  body.setLinearVelocity(toBt(linear));
  body.setAngularVelocity(toBt(angular));
  body.activate(true);
}

void PhysicsWorld::pushBody(Rigidbody& rigidbody, vec3 amount, ForceMode mode, bool torque) {
  btRigidBody& body = *rigidbody.entry_->body;
  const btVector3 value = toBt(amount);
  if (torque) {
    // Inertia in world space: R * I * R^T, from the body's local principal inertia.
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    const btVector3 local(inverse.x() > 0 ? 1 / inverse.x() : 0,
                          inverse.y() > 0 ? 1 / inverse.y() : 0,
                          inverse.z() > 0 ? 1 / inverse.z() : 0);
    const btMatrix3x3 inertia = basis.scaled(local) * basis.transpose();
    switch (mode) {
      case ForceMode::Force:
        body.applyTorque(value);
        break;
      case ForceMode::Acceleration:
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
  body.activate(true);
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rigidbody) const {
  return !rigidbody.entry_->body->isActive();
}

void PhysicsWorld::wakeBody(Rigidbody& rigidbody) {
  rigidbody.entry_->body->activate(true);
}

Rigidbody* Collider::attachedRigidbody() const {
  return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

}  // namespace engine
