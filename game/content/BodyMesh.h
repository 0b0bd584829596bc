#pragma once

#include <memory>

#include "content/BodyPlan.h"
#include "render/mesh.h"

namespace game {

// Class turning a body plan's flesh into one smooth skinned mesh: the pieces merged into a
// single surface (their distance fields blended, then meshed on a grid), normals from the
// field's slope so it shades smoothly, each vertex weighted to the bones of the pieces
// nearest it, and the kind's coat painted into the vertex colours. A kind's meshes (one per
// level of detail) are shared by every animal of the kind.
class BodyMesh {
 public:
  BodyMesh() = delete;

  // About how many triangles the near and the far mesh of a kind have, whatever its size
  // and shape: the grid is sized to the body's surface.
  static constexpr int kNearTriangles = 5000;
  static constexpr int kFarTriangles = 900;

  // The kind's body in about `triangles` triangles; `cellUsed`, when given, is set to the
  // grid cell it was made on (buildWithCell on that cell makes the same mesh).
  static std::shared_ptr<engine::Mesh> build(const AnimalKind& kind, const BodyPlan& plan,
                                             int triangles, float* cellUsed = nullptr);
  // The kind's body on a grid of cells `cell` metres wide.
  static std::shared_ptr<engine::Mesh> buildWithCell(const AnimalKind& kind, const BodyPlan& plan,
                                                     float cell);
  // The kind's near and far meshes: built on first use and shared while any animal holds
  // them; the far ones are kept for every kind, the near ones for the last few asked for.
  static std::shared_ptr<engine::Mesh> nearOf(const AnimalKind& kind);
  static std::shared_ptr<engine::Mesh> farOf(const AnimalKind& kind);
  // Distance from `p` to the surface of one piece of flesh (negative inside), in metres.
  static float distanceTo(const FleshShape& shape, glm::vec3 p);
  // Inverse bind poses for the plan's bones: the model's space to each bone's, at rest.
  static std::vector<glm::mat4> bindPoses(const BodyPlan& plan);
};

}  // namespace game
