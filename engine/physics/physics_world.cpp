#include "physics/physics_world.h"

#include <algorithm>

#include "core/engine.h"
#include "physics/character_controller.h"
#include "physics/detail/bullet_world.h"
#include "physics/rigidbody.h"
#include "physics/terrain_collider.h"

namespace engine {

PhysicsWorld::Impl::Impl() {
  // The query tree only answers rays and box searches: it never looks for pairs.
  queryTree.m_deferedcollide = true;
  // A moving leaf's box is stretched ahead of it by three times its half size, so a walking
  // animal re-fits the tree about once in every metre and a half instead of every few steps
  // (each re-fit walks the tree from its root); rays test a few longer leaves for it.
  queryTree.setVelocityPrediction(3.0f);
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
  if (entry.collider->shape() == ColliderShape::Character) {
    placeCharacter(entry);
  } else {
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
    entry.poseStale = false;
    refreshWorldShape(entry);
  }
  if (entry.mirror) {
    freshPose(entry);
    entry.mirror->setWorldTransform(entry.object->getWorldTransform());
    sim.updateSingleAabb(entry.mirror.get());
    for (auto& body : bodies) {
      if (std::find(body->mirrors.begin(), body->mirrors.end(), &entry) != body->mirrors.end()) {
        body->body->activate(true);
      }
    }
  }
  if (entry.inTree) refitLeaf(entry);
  entry.version = entry.transform->version();
  // With no other collider on its transform, the transform's change is seen to.
  if (entry.aloneOnTransform) {
    (void)entry.transform->localToWorld();
    watch.unlist(*entry.transform);
  }
  markMoved(entry);
  offerMirror(entry);
}

void PhysicsWorld::Impl::placeCharacter(ColliderEntry& entry) {
  // A controller's size changes only through a rebuild, and it ignores rotation and scale:
  // its capsule and bounds follow from its centre alone, and Bullet's copy of its pose is
  // brought along only when Bullet reads it.
  const auto& character = static_cast<const CharacterController&>(*entry.collider);
  const vec3 middle = character.worldCenter();
  physics_detail::WorldShape& shape = entry.world;
  character.segmentAround(middle, shape.a, shape.b);
  shape.radius = character.radius();
  entry.aabb = character.boundsAround(middle);
  grid.update(entry);
  entry.poseStale = true;
}

void PhysicsWorld::Impl::freshPose(ColliderEntry& entry) {
  if (!entry.poseStale) return;
  entry.object->setWorldTransform(shapePose(entry));
  entry.poseStale = false;
}

void PhysicsWorld::Impl::refitLeaf(ColliderEntry& entry) {
  // Bullet pads a leaf's box by a few centimetres and stretches it ahead of a moving
  // collider. A collider whose box is still inside its leaf's needs nothing of Bullet: the
  // tree's walks only need each leaf to hold its collider's box.
  const vec3 lo = entry.aabb.min();
  const vec3 hi = entry.aabb.max();
  if (entry.leafKnown && glm::all(glm::greaterThanEqual(lo, entry.leafLo)) &&
      glm::all(glm::lessThanEqual(hi, entry.leafHi))) {
    return;
  }
  freshPose(entry);
  query.updateSingleAabb(entry.object.get());
  const auto* proxy = static_cast<const btDbvtProxy*>(entry.object->getBroadphaseHandle());
  entry.leafKnown = proxy && proxy->leaf;
  if (entry.leafKnown) {
    entry.leafLo = fromBt(proxy->leaf->volume.Mins());
    entry.leafHi = fromBt(proxy->leaf->volume.Maxs());
  }
}

void PhysicsWorld::Impl::syncAll() {
  for (auto& body : bodies) {
    if (body->transform->version() != body->version) placeBody(*body);
  }
  // Only colliders whose transforms changed can have moved; those not placed since are
  // placed in the order of the collider list, as a walk of the whole list would place them.
  watch.take(changedTransforms);
  stalePoses.clear();
  for (const Transform* transform : changedTransforms) {
    const auto found = onTransform.find(transform);
    if (found == onTransform.end()) continue;
    for (ColliderEntry* entry = found->second; entry; entry = entry->nextOnTransform) {
      if (entry->transform->version() != entry->version) {
        stalePoses.push_back(entry);
      } else {
        // Placed since it changed (a character move): bring its world pose up to date, so
        // the next change to a parent reaches it again.
        (void)entry->transform->localToWorld();
      }
    }
  }
  std::sort(stalePoses.begin(), stalePoses.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->index < b->index; });
  for (ColliderEntry* entry : stalePoses) place(*entry);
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

void PhysicsWorld::Impl::watchPose(ColliderEntry& entry) {
  watch.watch(*entry.transform);
  ColliderEntry*& head = onTransform[entry.transform];
  entry.nextOnTransform = head;
  head = &entry;
  for (ColliderEntry* at = head; at; at = at->nextOnTransform) {
    at->aloneOnTransform = !head->nextOnTransform;
  }
}

void PhysicsWorld::Impl::unwatchPose(ColliderEntry& entry) {
  watch.unwatch(*entry.transform);
  const auto found = onTransform.find(entry.transform);
  if (found == onTransform.end()) return;
  for (ColliderEntry** link = &found->second; *link; link = &(*link)->nextOnTransform) {
    if (*link == &entry) {
      *link = entry.nextOnTransform;
      break;
    }
  }
  entry.nextOnTransform = nullptr;
  entry.aloneOnTransform = false;
  if (!found->second) {
    onTransform.erase(found);
  } else if (!found->second->nextOnTransform) {
    found->second->aloneOnTransform = true;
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
  impl.watchPose(entry);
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
    impl.grid.insert(entry);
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

  if (!entry.trigger && Impl::eligibleAsBodyShape(collider)) {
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
  impl.unwatchPose(*entry);
  impl.forgetInTriggers(*entry);
  impl.dropMirror(*entry);
  if (BodyEntry* body = entry->body) {
    entry->body = nullptr;
    body->source = nullptr;
    impl.setBodySource(*body, impl.pickSource(*body->rigidbody, entry));
  }
  if (entry->inTree) {
    impl.query.removeCollisionObject(entry->object.get());
    impl.grid.remove(*entry);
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

Rigidbody* Collider::attachedRigidbody() const {
  return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

}  // namespace engine
