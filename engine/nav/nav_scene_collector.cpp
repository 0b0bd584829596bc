/*
 * Turns a scene's live colliders into the geometry a navigation mesh is built from. Terrain
 * becomes ground, while boxes, spheres, capsules and meshes become obstacles unless their layer is
 * masked off or they can move. The terrains met on the way are listed anew by each collect(), so a
 * caller reads that list after it.
 */
#include "nav/detail/nav_scene_collector.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/engine.h"
#include "nav/nav_mesh_agent.h"
#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/character_controller.h"
#include "physics/mesh_collider.h"
#include "physics/rigidbody.h"
#include "physics/sphere_collider.h"

namespace engine {

bool NavSceneCollector::movesAround(const Collider& collider) {
  if (collider.attachedRigidbody()) return true;
  // The walk starts at the collider's own object and goes up, because a body, controller or agent
  // on a parent carries this collider along too.
  for (Transform* at = collider.transform(); at; at = at->parent()) {
    const GameObject& object = *at->gameObject();
    if (object.getComponent<Rigidbody>() || object.getComponent<CharacterController>() ||
        object.getComponent<NavMeshAgent>()) {
      return true;
    }
  }
  return false;
}

bool NavSceneCollector::leftOut(const Collider& collider) const {
  const int layer = collider.gameObject()->layer();
  // Masking with 31 keeps the shift defined for any layer number: layer 3 tests the value 8, and
  // layer 33 shares bit 1 with layer 1.
  return (obstacleLayers_ & (std::uint32_t(1) << (unsigned(layer) & 31u))) == 0 ||
         movesAround(collider);
}

NavGeometry NavSceneCollector::collect() {
  NavGeometry geometry;
  terrains_.clear();
  for (Collider* collider : engine_.findObjectsOfType<Collider>()) {
    if (!collider->isActiveAndEnabled() || collider->isTrigger()) continue;
    switch (collider->shape()) {
      case ColliderShape::Terrain: {
        // Terrain does not go through leftOut(), so the obstacle layers have no say over the
        // ground.
        auto& terrain = static_cast<TerrainCollider&>(*collider);
        const std::vector<float>& heights = terrain.heights();
        geometry.addGroundGrid(terrain.origin(), terrain.columns(), terrain.rows(),
                               terrain.cellSize(), heights);
        terrains_.emplace_back(&terrain);
        break;
      }
      case ColliderShape::Box: {
        if (leftOut(*collider)) break;
        auto& box = static_cast<BoxCollider&>(*collider);
        geometry.addObstacleBox(box.worldCenter(), box.worldHalfExtents(), box.worldRotation());
        break;
      }
      case ColliderShape::Sphere: {
        if (leftOut(*collider)) break;
        auto& sphere = static_cast<SphereCollider&>(*collider);
        geometry.addObstacleSphere(sphere.worldCenter(), sphere.worldRadius());
        break;
      }
      case ColliderShape::Capsule: {
        if (leftOut(*collider)) break;
        auto& capsule = static_cast<CapsuleCollider&>(*collider);
        vec3 a, b;
        float radius = 0.0f;
        capsule.worldSegment(a, b, radius);
        const vec3 axis = b - a;
        const float length = glm::length(axis);
        // Turns +Y onto the segment. Ends that coincide give no direction to divide out, so the
        // turn is then the identity. Ends (0,0,0) and (2,0,0) give centre (1,0,0), half length 1
        // and a turn from +Y to +X.
        const quat turn = length > 1e-6f ? quat(vec3(0, 1, 0), axis / length) : quat(1, 0, 0, 0);
        geometry.addObstacleCapsule((a + b) * 0.5f, radius, length * 0.5f, turn);
        break;
      }
      case ColliderShape::Mesh: {
        if (leftOut(*collider)) break;
        auto& mesh = static_cast<MeshCollider&>(*collider);
        std::vector<int> indices(mesh.indices().begin(), mesh.indices().end());
        geometry.addObstacleMesh(
            mesh.vertices(), indices,
            collider->transform()->localToWorld() * glm::translate(mat4(1.0f), collider->center()));
        break;
      }
      case ColliderShape::Character:
        break;
    }
  }
  return geometry;
}

}  // namespace engine
