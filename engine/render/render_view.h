#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class CameraFilter;
class Material;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class Terrain;
class TrailRenderer;

// What one camera draws this frame, gathered by the render system for the backend: the
// camera and its matrices, its pixel viewport, the enabled renderers on the layers it
// draws (rigid meshes outside its view left out), the particle systems and trails, the
// terrains, its enabled filters in order and the sky material when it clears to the sky.
// The pointers are valid during the backend call only.
struct RenderView {
  const Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  std::vector<const MeshRenderer*> meshRenderers;
  std::vector<const SkinnedMeshRenderer*> skinnedRenderers;
  std::vector<const TrailRenderer*> trails;
  std::vector<const ParticleSystem*> particleSystems;
  std::vector<const Terrain*> terrains;
  std::vector<const CameraFilter*> filters;
  std::shared_ptr<const Material> skybox;
};

}  // namespace engine
