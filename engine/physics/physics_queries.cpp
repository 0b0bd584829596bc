#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "physics/character_controller.h"
#include "physics/detail/bullet_world.h"
#include "physics/physics_world.h"

namespace engine {
namespace {

// The part of a ray that lies inside the world's bounds: rays are cut there, because a
// closest-hit ray walks its whole length and float fractions of huge lengths lose
// centimetres.
bool clipToWorld(const btDbvtBroadphase& tree, vec3 origin, vec3 direction, float maxDistance,
                 float& length) {
  btVector3 lo;
  btVector3 hi;
  tree.getBroadphaseAabb(lo, hi);
  const vec3 boxLo = fromBt(lo) - vec3(1.0f);
  const vec3 boxHi = fromBt(hi) + vec3(1.0f);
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

// Ray filtering by the struck object's layer only: the ray itself belongs to no layer, so
// a mask can leave out layers that would still see the ray (one-way masks).
class LayerRay : public btCollisionWorld::RayResultCallback {
 public:
  explicit LayerRay(std::uint32_t mask) : mask_(mask) {
    // The default convex ray test is millimetres off on curved shapes.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* entry = static_cast<const ColliderEntry*>(object->getUserPointer());
    return (mask_ & layerBit(entry->collider->gameObject()->layer())) != 0;
  }

 protected:
  static btVector3 worldNormal(const btCollisionWorld::LocalRayResult& result, bool inWorldSpace) {
    if (inWorldSpace) return result.m_hitNormalLocal;
    return result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  }

 private:
  std::uint32_t mask_;
};

class ClosestRay final : public LayerRay {
 public:
  using LayerRay::LayerRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = worldNormal(result, normalInWorldSpace);
    return result.m_hitFraction;
  }
  btVector3 normal{0, 0, 0};
};

// Keeps one hit per collider, its nearest; terrain and meshes report several.
class AllRay final : public LayerRay {
 public:
  using LayerRay::LayerRay;
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
  };
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_collisionObject = result.m_collisionObject;
    auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& hit) {
      return hit.object == result.m_collisionObject;
    });
    if (same == hits.end()) {
      hits.push_back({result.m_collisionObject, result.m_hitFraction,
                      worldNormal(result, normalInWorldSpace)});
    } else if (result.m_hitFraction < same->fraction) {
      same->fraction = result.m_hitFraction;
      same->normal = worldNormal(result, normalInWorldSpace);
    }
    return m_closestHitFraction;
  }
  std::vector<Hit> hits;
};

RaycastHit makeHit(const btCollisionObject* object, float fraction, btVector3 normal, vec3 origin,
                   vec3 direction, float length) {
  RaycastHit hit;
  hit.distance = fraction * length;
  hit.point = origin + direction * hit.distance;
  vec3 n = fromBt(normal);
  const float size = glm::length(n);
  n = size > 0.0f ? n / size : -direction;
  hit.normal = glm::dot(n, direction) > 0.0f ? -n : n;
  hit.collider = static_cast<const ColliderEntry*>(object->getUserPointer())->collider;
  return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) {
  syncIfStale();
  const float size = glm::length(direction);
  if (!(size > 0.0f) || !(maxDistance > 0.0f) || layerMask == 0 || impl_->entries.empty()) {
    return std::nullopt;
  }
  direction /= size;
  float length;
  if (!clipToWorld(impl_->queryTree, origin, direction, maxDistance, length)) return std::nullopt;
  ClosestRay ray(layerMask);
  impl_->query.rayTest(toBt(origin), toBt(origin + direction * length), ray);
  if (!ray.hasHit()) return std::nullopt;
  return makeHit(ray.m_collisionObject, ray.m_closestHitFraction, ray.normal, origin, direction,
                 length);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(vec3 origin, vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask) {
  syncIfStale();
  std::vector<RaycastHit> result;
  const float size = glm::length(direction);
  if (!(size > 0.0f) || !(maxDistance > 0.0f) || layerMask == 0 || impl_->entries.empty()) {
    return result;
  }
  direction /= size;
  float length;
  if (!clipToWorld(impl_->queryTree, origin, direction, maxDistance, length)) return result;
  AllRay ray(layerMask);
  impl_->query.rayTest(toBt(origin), toBt(origin + direction * length), ray);
  // Farthest first, so the last entry is the nearest hit.
  std::sort(ray.hits.begin(), ray.hits.end(),
            [](const AllRay::Hit& a, const AllRay::Hit& b) { return a.fraction > b.fraction; });
  result.reserve(ray.hits.size());
  for (const AllRay::Hit& hit : ray.hits) {
    result.push_back(makeHit(hit.object, hit.fraction, hit.normal, origin, direction, length));
  }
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

void PhysicsWorld::gatherObstacles(const Bounds& box, const Collider& self,
                                   std::vector<const physics_detail::WorldShape*>& out) {
  using Kind = physics_detail::WorldShape::Kind;
  syncIfStale();
  impl_->forEachInBox(box, [&](ColliderEntry& entry) {
    if (&entry == self.entry_ || entry.world.kind == Kind::Terrain ||
        entry.world.kind == Kind::Empty || !entry.aabb.intersects(box)) {
      return;
    }
    out.push_back(&entry.world);
  });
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
