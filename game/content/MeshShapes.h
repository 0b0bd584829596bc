#pragma once

#include <memory>
#include <vector>

#include "render/color.h"
#include "render/mesh.h"

namespace game {

// Low-polygon shapes the game's procedural models are assembled from. Every mesh has
// normals and one vertex colour, and is centred on its own origin unless a function says
// otherwise. Meshes are meant to be shared by every renderer that draws the same part.
class MeshShapes {
 public:
  MeshShapes() = delete;

  // A box of full edge lengths `size` (metres).
  static std::shared_ptr<engine::Mesh> box(glm::vec3 size, engine::Color color);
  // An ellipsoid with half axes `radii`, `slices` around y and `stacks` from pole to pole.
  static std::shared_ptr<engine::Mesh> ellipsoid(glm::vec3 radii, engine::Color color,
                                                 int slices = 10, int stacks = 6);
  // An upright cylinder of `height` whose base sits at the origin; `topRadius` 0 is a cone.
  static std::shared_ptr<engine::Mesh> cylinder(float radius, float topRadius, float height,
                                                engine::Color color, int slices = 8);
  // A cylinder hanging down from the origin (legs, tails): its top at 0, its end at -length.
  static std::shared_ptr<engine::Mesh> limb(float radius, float endRadius, float length,
                                            engine::Color color, int slices = 6);
  // A solid turned about the z axis: `profile` lists (z, radius) from back to front, and
  // the ends are closed. Barrels, scopes, bolts, rings.
  static std::shared_ptr<engine::Mesh> lathe(const std::vector<glm::vec2>& profile,
                                             engine::Color color, int slices = 12);
  // A flat-sided block: the convex `outline` of (z, y) points is extruded `width` wide
  // across x, centred on x = 0. Texture coordinates are the outline's metres times
  // `uvScale`, so a generated grain or pattern runs along the part.
  static std::shared_ptr<engine::Mesh> prism(const std::vector<glm::vec2>& outline, float width,
                                             engine::Color color, float uvScale = 4.0f);
};

}  // namespace game
