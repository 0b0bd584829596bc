#pragma once

// Private to engine/physics: the Bullet side of PhysicsWorld. Only the physics .cpp files
// include this header, so Bullet's types never reach game code.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/ref.h"
#include "core/transform_watch.h"
#include "physics/detail/neighbour_grid.h"
#include "physics/detail/world_shape.h"
#include "physics/physics_world.h"

namespace engine {

struct BodyEntry;

inline btVector3 toBt(vec3 v) {
  return {v.x, v.y, v.z};
}
inline vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline quat fromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// One collider in the world: its Bullet shape and objects, and the cached world pose our own
// contact code reads. What a character move reads of itself and of its neighbours comes
// first, so a move touches few cache lines of each record.
struct alignas(64) ColliderEntry {
  physics_detail::WorldShape world;
  Bounds aabb;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  // The transform version last brought into the world.
  std::uint64_t version = 0;
  // The rigid body that carries this shape, if any.
  BodyEntry* body = nullptr;
  // In the query world's tree (or, for a trigger, kept outside it for contact tests only).
  std::unique_ptr<btCollisionObject> object;
  // A static copy in the simulation world while rigid bodies are near.
  std::unique_ptr<btCollisionObject> mirror;
  bool trigger = false;
  bool inTree = false;
  // The box of its leaf in the query tree as Bullet last left it (stretched ahead of a
  // moving collider), while known.
  bool leafKnown = false;
  // The only collider on its transform, whose change it alone needs to see.
  bool aloneOnTransform = false;
  // Queued for the next trigger pass.
  bool moved = false;
  // The pose of `object` lags behind `world` (a character that moved since): Bullet reads
  // it only to refit the leaf, to mirror the collider or to test it against a trigger.
  bool poseStale = false;
  vec3 leafLo{0.0f};
  vec3 leafHi{0.0f};
  // Its cells in the neighbour grid (every collider in the tree is there too).
  physics_detail::GridPlace grid;
  // Place in PhysicsWorld::Impl::entries.
  std::size_t index = 0;
  // Rises with every collider that joins; gives colliders() its order.
  std::uint64_t joined = 0;
  std::unique_ptr<btCollisionShape> shape;
  // Vertex and index views of a mesh collider (the data stays in the collider).
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  // Dimensions the shape was built for; a scale change that alters them rebuilds the shape.
  vec4 dims{0.0f};
  int mirrorUsers = 0;
  // The next collider on the same transform (the chain starts in Impl::onTransform).
  ColliderEntry* nextOnTransform = nullptr;
  // For a trigger: the colliders inside it now.
  std::vector<ColliderEntry*> inside;
};

// One rigid body in the simulation world.
struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  std::uint64_t version = 0;
  std::unique_ptr<btRigidBody> body;
  // The collider whose shape the body uses, or nullptr for a shapeless body.
  ColliderEntry* source = nullptr;
  // The space whose static colliders are mirrored into the simulation for this body.
  Bounds region;
  bool regionValid = false;
  std::vector<ColliderEntry*> mirrors;
};

// The Bullet side of the physics world. Two Bullet worlds: a query world holding every
// solid collider in one tree for rays and neighbour searches (it never steps, keeps no
// pairs), and a small simulation world holding the rigid bodies and static copies of only
// the colliders near them, so a step costs in proportion to the bodies, not the scene.
class PhysicsWorld::Impl {
 public:
  Impl();
  ~Impl();

  // Pools sized for the few bodies the simulation holds at once (Bullet's default is 4,096
  // of each, megabytes touched up front); a step that needs more takes them from the heap.
  static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher queryDispatcher{&config};
  btNullPairCache noPairs;
  btDbvtBroadphase queryTree{&noPairs};
  btCollisionWorld query{&queryDispatcher, &queryTree, &config};
  // The same colliders filed by ground cells, for the searches around a character move.
  physics_detail::NeighbourGrid<ColliderEntry> grid;

  btCollisionDispatcher simDispatcher{&config};
  btDbvtBroadphase simTree;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld sim{&simDispatcher, &simTree, &solver, &config};
  btEmptyShape noShape;

  std::vector<std::unique_ptr<ColliderEntry>> entries;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  // Solid terrains, outside the tree; the same ones as entries.
  std::vector<const TerrainCollider*> terrains;
  std::vector<ColliderEntry*> terrainEntries;
  std::vector<ColliderEntry*> triggers;
  std::vector<ColliderEntry*> moved;
  // The colliders' transforms that changed since the last sync, and the colliders on each.
  TransformWatch watch;
  std::unordered_map<const Transform*, ColliderEntry*> onTransform;
  // Reused by every sync.
  std::vector<Transform*> changedTransforms;
  std::vector<ColliderEntry*> stalePoses;
  std::uint64_t syncedFrame = ~std::uint64_t(0);
  std::uint64_t joinCount = 0;
  // Leaves put in or taken out of the query tree since it was last rebuilt.
  std::size_t treeChanges = 0;
  vec3 gravity{0.0f, -9.81f, 0.0f};

  // Shapes and poses (bullet_shapes.cpp).
  void buildShape(ColliderEntry& entry);
  vec4 shapeDims(const ColliderEntry& entry) const;
  btTransform shapePose(const ColliderEntry& entry) const;
  void refreshWorldShape(ColliderEntry& entry);

  // Colliders.
  void place(ColliderEntry& entry);
  // A character controller's move: only its position changed.
  void placeCharacter(ColliderEntry& entry);
  // Brings `object`'s pose up to date before Bullet reads it.
  void freshPose(ColliderEntry& entry);
  void refitLeaf(ColliderEntry& entry);
  void syncAll();
  void watchPose(ColliderEntry& entry);
  void unwatchPose(ColliderEntry& entry);
  void markMoved(ColliderEntry& entry);
  void forgetInTriggers(ColliderEntry& entry);

  // Rigid bodies.
  ColliderEntry* pickSource(const Rigidbody& rigidbody, const ColliderEntry* except) const;
  void configureBody(BodyEntry& body);
  void setBodySource(BodyEntry& body, ColliderEntry* source);
  void placeBody(BodyEntry& body);
  void updateRegion(BodyEntry& body, double step);
  void offerMirror(ColliderEntry& entry);
  void addMirror(BodyEntry& body, ColliderEntry& entry);
  void releaseMirrors(BodyEntry& body);
  void dropMirror(ColliderEntry& entry);
  void step(double step, vec3 gravity);
  // Whether a collider may be the shape a rigid body on its object carries.
  static bool eligibleAsBodyShape(const Collider& collider);

  // Triggers.
  bool overlaps(ColliderEntry& trigger, ColliderEntry& other);
  void runTriggers();

  // The solid colliders in the query tree whose tree boxes overlap a box (terrains are not
  // in the tree).
  template <class Fn>
  void forEachInTree(const Bounds& box, Fn&& fn);
  // Every solid collider, terrains included, whose bounds may overlap a box.
  template <class Fn>
  void forEachInBox(const Bounds& box, Fn&& fn);
  // The box holding every solid collider; false when there are none.
  bool solidBounds(vec3& lo, vec3& hi) const;
};

template <class Fn>
void PhysicsWorld::Impl::forEachInBox(const Bounds& box, Fn&& fn) {
  forEachInTree(box, fn);
  for (ColliderEntry* terrain : terrainEntries) {
    if (terrain->aabb.intersects(box)) fn(*terrain);
  }
}

template <class Fn>
void PhysicsWorld::Impl::forEachInTree(const Bounds& box, Fn&& fn) {
  // Our own walk of the query tree: Bullet's box query allocates its stack on every call,
  // which costs more than the walk itself for the small boxes character moves ask about.
  const btDbvt& tree = queryTree.m_sets[0];
  if (!tree.m_root) return;
  const btVector3 lo = toBt(box.min());
  const btVector3 hi = toBt(box.max());
  auto overlaps = [&](const btDbvtNode* node) {
    const btVector3& nodeLo = node->volume.Mins();
    const btVector3& nodeHi = node->volume.Maxs();
    return nodeLo.x() <= hi.x() && nodeHi.x() >= lo.x() && nodeLo.y() <= hi.y() &&
           nodeHi.y() >= lo.y() && nodeLo.z() <= hi.z() && nodeHi.z() >= lo.z();
  };
  // Kept between calls so a walk allocates nothing; fn() never starts another walk.
  static thread_local std::vector<const btDbvtNode*> stack;
  stack.clear();
  if (overlaps(tree.m_root)) stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (node->isleaf()) {
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      fn(*static_cast<ColliderEntry*>(object->getUserPointer()));
      continue;
    }
    if (overlaps(node->childs[0])) stack.push_back(node->childs[0]);
    if (overlaps(node->childs[1])) stack.push_back(node->childs[1]);
  }
}

}  // namespace engine
