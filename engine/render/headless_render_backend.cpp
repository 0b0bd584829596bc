/*
 * Stands in for a drawing backend by adding up what each view holds between the start and the end
 * of a frame. The counts gather in a running record, which the end of the frame publishes together
 * with the background colour. Reading a frame back fills a picture with that colour.
 */
#include "render/headless_render_backend.h"

#include <algorithm>
#include <cmath>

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
  // Only the frame's first view can set the background; without a camera there, the earlier colour
  // stays.
  if (current_.cameras == 0 && view.camera) currentBackground_ = view.camera->backgroundColor();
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
  // The last column of the inverse view matrix is the eye in world space: a view that shifts the
  // world by (0, 0, -5) gives (0, 0, 5).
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
  background_ = currentBackground_;
  // A moved-from record has unspecified contents, so it is reset on the next line.
  last_ = std::move(current_);
  current_ = RenderStats();
  ++frames_;
}

bool HeadlessRenderBackend::readFrameLater(PixelsReady ready) {
  if (frames_ == 0 || width_ <= 0 || height_ <= 0) return false;
  std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 3);
  const auto channel = [](float value) {
    // Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
    return std::uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  const std::uint8_t colour[3] = {channel(background_.r), channel(background_.g),
                                  channel(background_.b)};
  // One pixel, then the filled part copied onto the rest, doubling each time.
  std::copy(colour, colour + 3, pixels.begin());
  // For 5 pixels (15 bytes) the filled part grows 3, 6, 12, and the last copy is cut to 3 bytes.
  // Copies start on whole pixels, so the channels stay in step.
  for (std::size_t filled = 3; filled < pixels.size(); filled *= 2) {
    const std::size_t count = std::min(filled, pixels.size() - filled);
    std::copy_n(pixels.begin(), count, pixels.begin() + std::ptrdiff_t(filled));
  }
  ready(std::move(pixels), width_, height_);
  return true;
}

}  // namespace engine
