#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "nav/detail/nav_geometry.h"
#include "physics/terrain_collider.h"

namespace engine {

class Collider;
class Engine;

// Class representing the step from a scene to what its navigation mesh is built from:
// terrain colliders become walkable ground, and the scene's fixed colliders (boxes,
// spheres, capsules, triangle meshes) become obstacles. Triggers are passed over, and so
// is everything that moves: colliders on or under a rigid body, a character controller or
// a navigation agent (an animal's own hit boxes must not fence it in), and every collider
// whose object is on a layer outside `obstacleLayers`.
class NavSceneCollector {
 public:
  explicit NavSceneCollector(Engine& engine, std::uint32_t obstacleLayers = 0xffffffffu)
      : engine_(engine), obstacleLayers_(obstacleLayers) {}

  // Gathers the geometry of every enabled collider on an active object.
  NavGeometry collect();
  // The terrains the last collect() used as ground.
  const std::vector<Ref<TerrainCollider>>& terrains() const { return terrains_; }

 private:
  static bool movesAround(const Collider& collider);
  bool leftOut(const Collider& collider) const;

  Engine& engine_;
  std::uint32_t obstacleLayers_;
  std::vector<Ref<TerrainCollider>> terrains_;
};

}  // namespace engine
