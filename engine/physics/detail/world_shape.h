#pragma once

#include "physics/detail/contact_math.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

// A collider's shape in world space as our own contact code sees it, refreshed whenever the
// collider is brought up to date. Spheres are capsules whose segment has no length.
// The capsule's fields come first: a character move reads them of every neighbour, and they
// share one cache line with the kind.
struct WorldShape {
  enum class Kind : unsigned char { Capsule, Box, Mesh, Terrain, Empty };
  Kind kind = Kind::Empty;
  float radius = 0.0f;
  vec3 a{0.0f};
  vec3 b{0.0f};
  OrientedBox box;
  // A box wide and flat enough to be ground (see PhysicsWorld::gatherObstacles), upright,
  // with its x and z axes seen from above.
  bool ground = false;
  glm::vec2 groundX{1.0f, 0.0f};
  glm::vec2 groundZ{0.0f, 1.0f};
  const Collider* collider = nullptr;
};

}  // namespace engine::physics_detail
