/*
 * Turns colliders into Bullet shapes with their poses, and into the plain world-space records that
 * character movement tests against. shapeDims boils a collider down to four numbers, and
 * buildShape stores them in the entry and makes the Bullet shape from them. shapePose and
 * refreshWorldShape read those stored numbers back, so buildShape has to run before them, and
 * again when a dimension changes.
 */
#include <algorithm>
#include <cmath>

#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/character_controller.h"
#include "physics/detail/bullet_world.h"
#include "physics/mesh_collider.h"
#include "physics/sphere_collider.h"
#include "physics/terrain_collider.h"

namespace engine {
namespace {

// Bullet misbehaves with shapes of no size; the smallest dimension we hand it (metres).
constexpr float kMinDimension = 1e-4f;

}  // namespace

vec4 PhysicsWorld::Impl::shapeDims(const ColliderEntry& entry) const {
  const Collider& collider = *entry.collider;
  switch (collider.shape()) {
    case ColliderShape::Box:
      return vec4(static_cast<const BoxCollider&>(collider).worldHalfExtents(), 0.0f);
    case ColliderShape::Sphere:
      return vec4(static_cast<const SphereCollider&>(collider).worldRadius(), 0.0f, 0.0f, 0.0f);
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      vec3 a;
      vec3 b;
      float radius;
      capsule.worldSegment(a, b, radius);
      // Half the core segment, without the round ends: radius 0.5 and total height 2 along y at
      // unit scale give 0.5, 0.5, 1.
      return vec4(radius, glm::length(b - a) * 0.5f, float(capsule.direction()), 0.0f);
    }
    case ColliderShape::Mesh:
      return vec4(glm::abs(collider.transform()->lossyScale()), 0.0f);
    case ColliderShape::Terrain: {
      const auto& terrain = static_cast<const TerrainCollider&>(collider);
      // A flat grid still gets a little thickness so its bounds are not empty.
      return vec4(terrain.minHeight(), std::max(terrain.maxHeight(), terrain.minHeight() + 0.01f),
                  0.0f, 0.0f);
    }
    case ColliderShape::Character: {
      const auto& character = static_cast<const CharacterController&>(collider);
      // Unlike the capsule above, this keeps the full height with both round ends; buildShape
      // takes them off.
      return vec4(character.radius(), character.height(), 0.0f, 0.0f);
    }
  }
  return vec4(0.0f);
}

void PhysicsWorld::Impl::buildShape(ColliderEntry& entry) {
  const Collider& collider = *entry.collider;
  entry.dims = shapeDims(entry);
  const vec4 d = entry.dims;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  switch (collider.shape()) {
    case ColliderShape::Box:
      // Bullet takes half sizes here too. The minimum goes into the Bullet shape only; entry.dims
      // keeps the true values.
      shape = std::make_unique<btBoxShape>(toBt(glm::max(vec3(d), vec3(kMinDimension))));
      break;
    case ColliderShape::Sphere:
      shape = std::make_unique<btSphereShape>(std::max(d.x, kMinDimension));
      break;
    case ColliderShape::Capsule: {
      const float radius = std::max(d.x, kMinDimension);
      // Bullet's capsules want the whole distance between the centres of the round ends, so the
      // stored half is doubled.
      const float core = d.y * 2.0f;
      const int axis = int(d.z);
      if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(radius, core);
      } else if (axis == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(radius, core);
      } else {
        shape = std::make_unique<btCapsuleShape>(radius, core);
      }
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      // An empty mesh has no first vertex to take the address of below, so it gets a shape that
      // touches nothing.
      if (mesh.triangleCount() == 0) {
        shape = std::make_unique<btEmptyShape>();
        break;
      }
      // Bullet reads the collider's own arrays in place; a new mesh rebuilds this view.
      meshData = std::make_unique<btTriangleIndexVertexArray>(
          int(mesh.triangleCount()),
          const_cast<int*>(reinterpret_cast<const int*>(mesh.indices().data())),
          int(3 * sizeof(std::uint32_t)), int(mesh.vertices().size()),
          const_cast<btScalar*>(&mesh.vertices()[0].x), int(sizeof(vec3)));
      auto triangles = std::make_unique<btBvhTriangleMeshShape>(meshData.get(), true, false);
      triangles->setLocalScaling(toBt(glm::max(vec3(d), vec3(kMinDimension))));
      // The constructor was told not to build the tree. Setting a new scale builds it, but a scale
      // of one changes nothing and leaves it missing, so it is built here.
      if (!triangles->getOptimizedBvh()) triangles->buildOptimizedBvh();
      shape = std::move(triangles);
      break;
    }
    case ColliderShape::Terrain: {
      const auto& terrain = static_cast<const TerrainCollider&>(collider);
      // Bullet keeps a pointer to the heights; the collider rebuilds this shape whenever it
      // replaces them.
      auto field = std::make_unique<btHeightfieldTerrainShape>(
          terrain.columns(), terrain.rows(), terrain.heights().data(), btScalar(1.0), d.x, d.y, 1,
          PHY_FLOAT, false);
      const vec2 cell = terrain.cellSize();
      // Bullet spaces the samples one unit apart, so x and z are stretched to the cell size while
      // heights stay as they are.
      field->setLocalScaling(btVector3(cell.x, 1.0f, cell.y));
      field->buildAccelerator();
      shape = std::move(field);
      break;
    }
    case ColliderShape::Character: {
      const float radius = std::max(d.x, kMinDimension);
      // The core is what remains between the round ends: height 1.8 with radius 0.3 leaves 1.2. A
      // height below twice the radius gives a plain ball.
      shape = std::make_unique<btCapsuleShape>(radius, std::max(d.y - 2.0f * radius, 0.0f));
      break;
    }
  }
  // The old shape goes first, while the mesh view it points to still exists.
  entry.shape = std::move(shape);
  entry.meshData = std::move(meshData);
}

btTransform PhysicsWorld::Impl::shapePose(const ColliderEntry& entry) const {
  const Collider& collider = *entry.collider;
  switch (collider.shape()) {
    // The middle comes from the same height range the shape was built with, so the samples keep
    // their heights: a range of 2 to 10 puts it 6 above the origin.
    case ColliderShape::Terrain: {
      const auto& terrain = static_cast<const TerrainCollider&>(collider);
      // Bullet centres a heightfield on its bounding box.
      const vec3 middle =
          terrain.origin() + vec3(terrain.size().x * 0.5f, (entry.dims.x + entry.dims.y) * 0.5f,
                                  terrain.size().y * 0.5f);
      return btTransform(btQuaternion::getIdentity(), toBt(middle));
    }
    // The capsule stays upright, whatever way its object is turned.
    case ColliderShape::Character:
      return btTransform(btQuaternion::getIdentity(),
                         toBt(static_cast<const CharacterController&>(collider).worldCenter()));
    // Scale is left out of the pose because the dimensions already contain it.
    default: {
      const Transform& transform = *entry.transform;
      return btTransform(toBt(transform.rotation()),
                         toBt(transform.transformPoint(collider.center())));
    }
  }
}

namespace {

// Boxes at least this wide both ways and four times wider than they are tall, standing
// upright, are ground.
constexpr float kGroundHalfWidth = 16.0f;

// Half sizes 20, 4, 30 pass, as 20 is at least 16 and 4 times 4 is at most 20; a half height of 6
// fails with 24. Turning about the vertical doesn't matter and upside down counts as upright, but
// a tilt beyond about a quarter of a degree does not.
void refreshGround(physics_detail::WorldShape& shape) {
  const physics_detail::OrientedBox& box = shape.box;
  const float narrow = std::min(box.half.x, box.half.z);
  const vec3 x = box.rotation * vec3(1.0f, 0.0f, 0.0f);
  const vec3 z = box.rotation * vec3(0.0f, 0.0f, 1.0f);
  shape.ground = narrow >= kGroundHalfWidth && box.half.y * 4.0f <= narrow &&
                 std::fabs((box.rotation * vec3(0.0f, 1.0f, 0.0f)).y) >= 0.99999f;
  // The box's own x and z axes seen from above. They are close to unit length only when the box is
  // upright, so they mean little unless ground is set.
  shape.groundX = glm::vec2(x.x, x.z);
  shape.groundZ = glm::vec2(z.x, z.z);
}

}  // namespace

void PhysicsWorld::Impl::refreshWorldShape(ColliderEntry& entry) {
  using Kind = physics_detail::WorldShape::Kind;
  physics_detail::WorldShape& shape = entry.world;
  const Collider& collider = *entry.collider;
  shape.collider = &collider;
  switch (collider.shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      shape.kind = Kind::Box;
      // Centre and rotation are read fresh, but the half sizes come from the last buildShape.
      shape.box = {box.worldCenter(), box.worldRotation(), vec3(entry.dims)};
      refreshGround(shape);
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      shape.kind = Kind::Capsule;
      // A sphere is a capsule whose two ends coincide, so the capsule tests cover it.
      shape.a = shape.b = sphere.worldCenter();
      shape.radius = entry.dims.x;
      break;
    }
    case ColliderShape::Capsule:
      shape.kind = Kind::Capsule;
      static_cast<const CapsuleCollider&>(collider).worldSegment(shape.a, shape.b, shape.radius);
      break;
    case ColliderShape::Character: {
      const auto& character = static_cast<const CharacterController&>(collider);
      shape.kind = Kind::Capsule;
      character.worldSegment(shape.a, shape.b);
      shape.radius = character.radius();
      break;
    }
    case ColliderShape::Mesh:
      // Only the kind is recorded; a character's move fetches the triangles itself, through the
      // collider pointer set above. Empty matches the empty Bullet shape.
      shape.kind =
          static_cast<const MeshCollider&>(collider).triangleCount() ? Kind::Mesh : Kind::Empty;
      break;
    case ColliderShape::Terrain:
      shape.kind = Kind::Terrain;
      break;
  }
  // The new bounds go in first, so the grid is handed an entry that is already up to date.
  entry.aabb = collider.bounds();
  grid.update(entry);
}

}  // namespace engine
