#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_object.h"
#include "physics/character_controller.h"
#include "physics/detail/bullet_world.h"
#include "physics/physics_world.h"
#include "physics/terrain_collider.h"

namespace engine {
namespace {

// The part of a ray that lies inside the world's solid bounds: rays are cut there, because
// float fractions of huge lengths lose centimetres.
bool clipToWorld(const PhysicsWorld::Impl& impl, vec3 origin, vec3 direction, float maxDistance,
                 float& length) {
  vec3 boxLo;
  vec3 boxHi;
  if (!impl.solidBounds(boxLo, boxHi)) return false;
  boxLo -= vec3(1.0f);
  boxHi += vec3(1.0f);
  float enter = 0.0f;
  float leave = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(direction[axis]) < 1e-12f) {
      if (origin[axis] < boxLo[axis] || origin[axis] > boxHi[axis]) return false;
      continue;
    }
    float t0 = (boxLo[axis] - origin[axis]) / direction[axis];
    float t1 = (boxHi[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  length = leave;
  return length > 0.0f;
}

// A ray in the form the tree walk wants.
struct Ray {
  vec3 origin;
  vec3 direction;
  vec3 inverse;
  std::uint32_t mask;
};

// Walks the query tree along a ray, nearer boxes first, skipping boxes that begin beyond
// `limit`; `visit` sees every leaf the ray reaches and may shrink the limit as it finds hits,
// so a closest-hit ray stops near its first hit instead of walking its whole length.
template <class Visit>
void walkRay(const btDbvt& tree, const Ray& ray, float& limit, Visit&& visit) {
  if (!tree.m_root) return;
  auto enters = [&](const btDbvtNode* node, float& at) {
    const vec3 t0 = (fromBt(node->volume.Mins()) - ray.origin) * ray.inverse;
    const vec3 t1 = (fromBt(node->volume.Maxs()) - ray.origin) * ray.inverse;
    const vec3 near = glm::min(t0, t1);
    const vec3 far = glm::max(t0, t1);
    at = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
    const float out = std::min(std::min(far.x, far.y), far.z);
    return at <= out && at <= limit;
  };
  struct Pending {
    const btDbvtNode* node;
    float at;
  };
  // Kept between rays so a walk allocates nothing; visit() never casts rays itself.
  static thread_local std::vector<Pending> stack;
  stack.clear();
  float at;
  if (enters(tree.m_root, at)) stack.push_back({tree.m_root, at});
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    if (next.at > limit) continue;
    if (next.node->isleaf()) {
      const auto* proxy = static_cast<const btBroadphaseProxy*>(next.node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      visit(*static_cast<const ColliderEntry*>(object->getUserPointer()));
      continue;
    }
    float at0;
    float at1;
    const bool in0 = enters(next.node->childs[0], at0);
    const bool in1 = enters(next.node->childs[1], at1);
    // The nearer child goes on top, to be walked first.
    if (in0 && in1 && at0 > at1) {
      stack.push_back({next.node->childs[0], at0});
      stack.push_back({next.node->childs[1], at1});
    } else {
      if (in1) stack.push_back({next.node->childs[1], at1});
      if (in0) stack.push_back({next.node->childs[0], at0});
    }
  }
}

// Triangle meshes go to Bullet's own ray test; this keeps its nearest hit.
class NearestTriangle final : public btCollisionWorld::RayResultCallback {
 public:
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
  btVector3 normal{0, 0, 0};
};

// Where a ray first strikes one collider within `limit`, if it does.
bool strike(const ColliderEntry& entry, const Ray& ray, float limit, float& distance,
            vec3& normal) {
  using Kind = physics_detail::WorldShape::Kind;
  if ((ray.mask & layerBit(entry.collider->gameObject()->layer())) == 0) return false;
  const physics_detail::WorldShape& shape = entry.world;
  switch (shape.kind) {
    case Kind::Box:
      return physics_detail::rayBox(ray.origin, ray.direction, limit, shape.box, distance, normal);
    case Kind::Capsule:
      return physics_detail::rayCapsule(ray.origin, ray.direction, limit, shape.a, shape.b,
                                        shape.radius, distance, normal);
    case Kind::Terrain:
      return static_cast<const TerrainCollider*>(entry.collider)
          ->raycast(ray.origin, ray.direction, limit, distance, normal);
    case Kind::Mesh: {
      const btCollisionObject* object = entry.object.get();
      const btTransform from(btQuaternion::getIdentity(), toBt(ray.origin));
      const btTransform to(btQuaternion::getIdentity(), toBt(ray.origin + ray.direction * limit));
      const btCollisionObjectWrapper wrapper(nullptr, object->getCollisionShape(), object,
                                             object->getWorldTransform(), -1, -1);
      NearestTriangle nearest;
      btCollisionWorld::rayTestSingleInternal(from, to, &wrapper, nearest);
      if (!nearest.hasHit()) return false;
      distance = nearest.m_closestHitFraction * limit;
      normal = glm::normalize(fromBt(nearest.normal));
      return true;
    }
    case Kind::Empty:
      return false;
  }
  return false;
}

RaycastHit makeHit(const ColliderEntry& entry, const Ray& ray, float distance, vec3 normal) {
  RaycastHit hit;
  hit.distance = distance;
  hit.point = ray.origin + ray.direction * distance;
  // Triangles may be struck from behind: the normal always faces the ray's origin side.
  hit.normal = glm::dot(normal, ray.direction) > 0.0f ? -normal : normal;
  hit.collider = entry.collider;
  return hit;
}

}  // namespace

bool PhysicsWorld::prepareRay(vec3 origin, vec3& direction, float maxDistance,
                              std::uint32_t layerMask, float& length) {
  syncIfStale();
  const float size = glm::length(direction);
  if (!(size > 0.0f) || !(maxDistance > 0.0f) || layerMask == 0 || impl_->entries.empty()) {
    return false;
  }
  direction /= size;
  return clipToWorld(*impl_, origin, direction, maxDistance, length);
}

namespace {

Ray makeRay(vec3 origin, vec3 direction, std::uint32_t mask) {
  vec3 inverse;
  for (int axis = 0; axis < 3; ++axis) {
    // A huge finite value instead of infinity keeps 0 * inverse from turning into NaN.
    const float d = direction[axis];
    inverse[axis] = std::fabs(d) > 1e-20f ? 1.0f / d : (d < 0.0f ? -1e30f : 1e30f);
  }
  return {origin, direction, inverse, mask};
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) {
  float length;
  if (!prepareRay(origin, direction, maxDistance, layerMask, length)) return std::nullopt;
  const Ray ray = makeRay(origin, direction, layerMask);
  float limit = length;
  const ColliderEntry* best = nullptr;
  vec3 bestNormal(0.0f);
  auto consider = [&](const ColliderEntry& entry) {
    float distance;
    vec3 normal;
    if (strike(entry, ray, limit, distance, normal) && distance <= limit) {
      limit = distance;
      best = &entry;
      bestNormal = normal;
    }
  };
  // Meshes cost the most per metre of ray: test them last, against the ray as far as the
  // nearest other shape it strikes. The terrain is tested as soon as it is reached: its
  // cost follows the distance to its hit, which then shortens the rest of the walk.
  static thread_local std::vector<const ColliderEntry*> costly;
  costly.clear();
  for (const ColliderEntry* terrain : impl_->terrainEntries) consider(*terrain);
  walkRay(impl_->queryTree.m_sets[0], ray, limit, [&](const ColliderEntry& entry) {
    using Kind = physics_detail::WorldShape::Kind;
    if (entry.world.kind == Kind::Mesh) {
      costly.push_back(&entry);
    } else {
      consider(entry);
    }
  });
  for (const ColliderEntry* entry : costly) consider(*entry);
  if (!best) return std::nullopt;
  return makeHit(*best, ray, limit, bestNormal);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(vec3 origin, vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask) {
  std::vector<RaycastHit> result;
  float length;
  if (!prepareRay(origin, direction, maxDistance, layerMask, length)) return result;
  const Ray ray = makeRay(origin, direction, layerMask);
  float limit = length;
  auto collect = [&](const ColliderEntry& entry) {
    float distance;
    vec3 normal;
    if (strike(entry, ray, limit, distance, normal)) {
      result.push_back(makeHit(entry, ray, distance, normal));
    }
  };
  for (const ColliderEntry* terrain : impl_->terrainEntries) collect(*terrain);
  walkRay(impl_->queryTree.m_sets[0], ray, limit, collect);
  // Farthest first, so the last entry is the nearest hit.
  std::sort(result.begin(), result.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance > b.distance; });
  return result;
}

std::vector<Collider*> PhysicsWorld::overlapBounds(const Bounds& box, std::uint32_t layerMask) {
  syncIfStale();
  std::vector<Collider*> found;
  impl_->forEachInBox(box, [&](ColliderEntry& entry) {
    if (!entry.aabb.intersects(box)) return;
    if ((layerMask & layerBit(entry.collider->gameObject()->layer())) == 0) return;
    found.push_back(entry.collider);
  });
  return found;
}

namespace {

// The top of a ground box (see WorldShape::ground) carried by no body when the whole of
// `reach` stands over the inside of that top and above the box's middle: a capsule anywhere
// in it can only meet the top face, from above, so the box supports it as a terrain would,
// at a level height. NaN otherwise.
float flatGroundTop(const ColliderEntry& entry, const Bounds& reach) {
  const physics_detail::WorldShape& shape = entry.world;
  const physics_detail::OrientedBox& box = shape.box;
  if (!shape.ground || entry.body || reach.min().y < box.center.y) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const glm::vec2 middle(box.center.x, box.center.z);
  const glm::vec2 lo = glm::vec2(reach.min().x, reach.min().z) - middle;
  const glm::vec2 hi = glm::vec2(reach.max().x, reach.max().z) - middle;
  for (const glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    if (std::fabs(glm::dot(corner, shape.groundX)) > box.half.x ||
        std::fabs(glm::dot(corner, shape.groundZ)) > box.half.z) {
      return std::numeric_limits<float>::quiet_NaN();
    }
  }
  return box.center.y + box.half.y;
}

}  // namespace

void PhysicsWorld::gatherObstacles(const Bounds& box, const Collider& self,
                                   std::vector<const physics_detail::WorldShape*>& out,
                                   std::vector<float>& groundTops) {
  using Kind = physics_detail::WorldShape::Kind;
  syncIfStale();
  // The mover's own parts (an animal's hit zones inside its capsule) are not in its way.
  const Transform* own = self.transform();
  const bool hasParts = own->childCount() > 0;
  // The grid reports only colliders whose bounds meet the box.
  auto consider = [&](ColliderEntry& entry) {
    if (&entry == self.entry_ || entry.world.kind == Kind::Terrain ||
        entry.world.kind == Kind::Empty) {
      return;
    }
    if (hasParts && entry.collider->transform()->isChildOf(own)) return;
    if (entry.world.kind == Kind::Box) {
      // Large flat ground is asked for its height only, like a terrain, instead of being
      // tested as a box in every step of the move.
      if (const float top = flatGroundTop(entry, box); !std::isnan(top)) {
        groundTops.push_back(top);
        return;
      }
    }
    out.push_back(&entry.world);
  };
  // A move's box covers a few ground cells; a very long move asks the tree instead.
  if (!impl_->grid.forEach(box, self.entry_, consider)) {
    impl_->forEachInTree(box, [&](ColliderEntry& entry) {
      if (entry.aabb.intersects(box)) consider(entry);
    });
  }
}

const std::vector<const TerrainCollider*>& PhysicsWorld::terrains() const {
  return impl_->terrains;
}

void PhysicsWorld::meshTriangles(const Collider& mesh, const Bounds& box,
                                 std::vector<vec3>& corners) {
  const ColliderEntry* entry = mesh.entry_;
  if (!entry || entry->world.kind != physics_detail::WorldShape::Kind::Mesh) return;
  const btTransform& pose = entry->object->getWorldTransform();
  const btTransform toLocal = pose.inverse();
  const btVector3 center = toLocal * toBt(box.center());
  const btMatrix3x3 basis = toLocal.getBasis().absolute();
  const btVector3 reach = basis * toBt(box.extents());
  struct Collect final : btTriangleCallback {
    const btTransform* pose;
    std::vector<vec3>* corners;
    void processTriangle(btVector3* triangle, int, int) override {
      for (int i = 0; i < 3; ++i) corners->push_back(fromBt((*pose) * triangle[i]));
    }
  } collect;
  collect.pose = &pose;
  collect.corners = &corners;
  static_cast<const btConcaveShape&>(*entry->shape)
      .processAllTriangles(&collect, center - reach, center + reach);
}

void PhysicsWorld::controllerMoved(CharacterController& controller) {
  if (ColliderEntry* entry = controller.entry_) impl_->place(*entry);
}

}  // namespace engine
