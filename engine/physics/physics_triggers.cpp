// Trigger entries of the physics world: which solid colliders came to overlap a trigger.

#include <algorithm>

#include "physics/detail/bullet_world.h"
#include "physics/detail/contact_math.h"

namespace engine {

// Tells whether a trigger and another collider touch right now: cheap rejections first, then exact
// capsule and box tests, then Bullet for the remaining shapes. runTriggers asks this for the
// colliders queued in moved, compares the answers with each trigger's inside list and announces
// only the new pairs.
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
    // capsuleBox takes the capsule first, so the two shapes swap places here.
    return physics_detail::capsuleBox(b.a, b.b, b.radius, a.box, 0.0f, contact);
  }
  if (a.kind == Kind::Box && b.kind == Kind::Box) return physics_detail::boxesOverlap(a.box, b.box);

  // Terrain and triangle meshes: ask Bullet. These pairs are tested only when one moved.
  struct AnyContact final : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // A positive distance is a gap, so only points that touch or penetrate count.
      if (point.getDistance() <= 0.0f) found = true;
      return 0;
    }
  } result;
  // placeCharacter leaves Bullet's copy of the pose stale, so it must be refreshed before Bullet
  // reads it.
  freshPose(trigger);
  freshPose(other);
  query.contactPairTest(trigger.object.get(), other.object.get(), result);
  return result.found;
}

void PhysicsWorld::Impl::runTriggers() {
  if (moved.empty()) return;
  std::vector<ColliderEntry*> batch = std::move(moved);
  moved.clear();

  // Holds Refs instead of entries, because a hook that removes a collider also frees its entry.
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
      // Clearing the flag lets markMoved queue this collider again.
      entry->moved = false;
    }
  }
  for (ColliderEntry* entry : batch) {
    if (entry->trigger) continue;
    for (ColliderEntry* trigger : triggers) {
      // A trigger that moved too is skipped, as the second loop tests it against this collider
      // anyway.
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
    // Replaced only after the search, which compares against the old list. With A and B inside
    // before and B and C now, C is announced, B stays silent and A is dropped without a call.
    trigger->inside = std::move(nowInside);
  }

  // Hooks run after the pass: they may enable, disable or destroy colliders freely.
  for (const auto& [trigger, other] : entered) {
    if (!trigger || !other || !trigger->world() || !other->world()) continue;
    Collider::deliverTriggerEnter(*trigger->gameObject(), *other);
    // Checked again because the first hook may have removed either collider, which clears its
    // world.
    if (!trigger || !other || !trigger->world() || !other->world()) continue;
    Collider::deliverTriggerEnter(*other->gameObject(), *trigger);
  }
}

}  // namespace engine
