#include "render/headless_render_backend.h"

#include "core/game_object.h"
#include "render/camera.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/skinned_mesh_renderer.h"

namespace engine {

void HeadlessRenderBackend::beginFrame(int screenWidth, int screenHeight) {
  current_ = RenderStats();
  width_ = screenWidth;
  height_ = screenHeight;
}

void HeadlessRenderBackend::drawView(const RenderView& view) {
  ++current_.cameras;
  current_.cameraNames.push_back(view.camera ? view.camera->gameObject()->name() : std::string());
  current_.meshRenderers += int(view.meshRenderers.size());
  current_.skinnedRenderers += int(view.skinnedRenderers.size());
  current_.trails += int(view.trails.size());
  current_.particleSystems += int(view.particleSystems.size());
  current_.filters += int(view.filters.size());
  for (const MeshRenderer* renderer : view.meshRenderers) {
    current_.triangles += renderer->mesh()->triangleCount();
  }
  const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
  for (const SkinnedMeshRenderer* renderer : view.skinnedRenderers) {
    current_.triangles +=
        renderer->meshFor(renderer->screenShare(view.projection, eye))->triangleCount();
  }
  for (const ParticleSystem* system : view.particleSystems) {
    current_.particles += int(system->particleCount());
  }
}

void HeadlessRenderBackend::endFrame() {
  last_ = std::move(current_);
  current_ = RenderStats();
  ++frames_;
}

}  // namespace engine
