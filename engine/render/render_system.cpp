/*
 * Keeps lists of the cameras, renderers, particle systems and terrains registered with it, and
 * turns them into one RenderView per camera for the backend. animate() steps or postpones the
 * particles; render() then records trails and, if this frame is drawn, catches up the particles
 * and draws the cameras in depth order. The lists hold plain pointers and own nothing, so a
 * component must be removed before it is destroyed.
 */
#include "render/render_system.h"

#include <algorithm>
#include <array>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/screen.h"
#include "core/time.h"
#include "render/camera.h"
#include "render/camera_filter.h"
#include "render/headless_render_backend.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/render_settings.h"
#include "render/skinned_mesh_renderer.h"
#include "render/terrain.h"
#include "render/trail_renderer.h"

namespace engine {

namespace {

// Keeps registration order and makes a repeated add harmless, at the cost of a linear search.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Removing an item that is not listed does nothing.
template <class T>
void removeItem(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The six planes of a view-projection matrix, each as (normal, distance) with the normal
// pointing into the view volume.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& viewProjection) {
  // glm stores columns, so transposing makes m[i] the matrix's row i. A point is inside when -w <=
  // x <= w, and likewise for y and z, which gives row 3 plus or minus each other row. The planes
  // are not normalised, which is enough for a test of sign.
  const glm::mat4 m = glm::transpose(viewProjection);
  return {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
}

bool boxInFrustum(const Bounds& box, const std::array<glm::vec4, 6>& planes) {
  for (const glm::vec4& plane : planes) {
    const glm::vec3 normal(plane);
    // How far the box extends along the normal. For normal (1, 0, 0), distance 5 and extent 3, a
    // centre at x = -7 gives -7 + 5 + 3 = 1 and stays, while -9 gives -1 and is culled. A box
    // outside the volume but not wholly behind one plane is kept, so culling errs towards drawing.
    const float reach = glm::dot(glm::abs(normal), box.extents());
    if (glm::dot(normal, box.center()) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

// One filled slot is enough; null slots beside it do not hide the renderer.
bool hasMaterial(const Renderer& renderer) {
  for (const auto& material : renderer.sharedMaterials()) {
    if (material) return true;
  }
  return false;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) {
  setBackend(std::move(backend));
}

RenderSystem::~RenderSystem() = default;

// Adds the system to the engine when it has none, whereas find() returns nullptr in that case and
// also when there is no current engine.
RenderSystem& RenderSystem::of(Engine& engine) {
  if (auto* existing = engine.system<RenderSystem>()) return *existing;
  return engine.addSystem<RenderSystem>();
}

RenderSystem* RenderSystem::find() {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<RenderSystem>() : nullptr;
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  // A null backend is replaced by the headless one, so render() can use `backend_` without a null
  // test.
  backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

std::vector<Camera*> RenderSystem::drawOrder() const {
  std::vector<Camera*> order = cameras_;
  // Sorts a copy, leaving the registration order alone. The sort is stable so that cameras of
  // equal depth draw in the order they were added.
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return order;
}

// The view borrows pointers to the camera and to what it sees, so those must stay alive while the
// view is in use.
RenderView RenderSystem::buildView(const Camera& camera) const {
  RenderView view;
  view.camera = &camera;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.x = camera.pixelX();
  view.y = camera.pixelY();
  view.width = camera.pixelWidth();
  view.height = camera.pixelHeight();
  // Taken from projection * view, the planes are in world space and can be tested against world
  // bounds directly.
  const auto planes = frustumPlanes(view.projection * view.view);

  for (const Renderer* renderer : renderers_) {
    if (!camera.drawsLayer(renderer->layer()) || !hasMaterial(*renderer)) continue;
    if (auto* rigid = dynamic_cast<const MeshRenderer*>(renderer)) {
      if (!rigid->mesh() || rigid->mesh()->vertexCount() == 0) continue;
      if (!boxInFrustum(rigid->worldBounds(), planes)) continue;
      view.meshRenderers.push_back(rigid);
    } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
      // Skinned bodies move away from their bind-pose bounds when animated, so they are
      // culled by those bounds grown by half again.
      if (!skinned->mesh() || skinned->mesh()->vertexCount() == 0) continue;
      const Bounds bounds = skinned->worldBounds();
      if (!boxInFrustum(Bounds::fromCenterExtents(bounds.center(), bounds.extents() * 1.5f),
                        planes)) {
        continue;
      }
      view.skinnedRenderers.push_back(skinned);
    } else if (auto* trail = dynamic_cast<const TrailRenderer*>(renderer)) {
      // A trail needs two positions to make a segment. Trails are not culled by the frustum here,
      // and neither are the particle systems and terrains below.
      if (trail->positionCount() >= 2) view.trails.push_back(trail);
    }
  }
  for (const ParticleSystem* system : particleSystems_) {
    if (camera.drawsLayer(system->gameObject()->layer()) && system->particleCount() > 0) {
      view.particleSystems.push_back(system);
    }
  }
  for (const Terrain* terrain : terrains_) {
    if (camera.drawsLayer(terrain->gameObject()->layer())) view.terrains.push_back(terrain);
  }
  for (const CameraFilter* filter : camera.gameObject()->getComponents<CameraFilter>()) {
    if (filter->isActiveAndEnabled()) view.filters.push_back(filter);
  }
  // With other clear flags the view's sky material keeps its default.
  if (camera.clearFlags() == ClearFlags::Skybox) view.skybox = RenderSettings::skybox();
  return view;
}

void RenderSystem::animate(double scaledDelta) {
  const double realDelta = Time::unscaledDeltaTime();
  // Particles are only ever seen drawn: while frames are drawn on request and none is, their
  // steps wait for the next drawn frame, which catches up on the part that still shows.
  const bool unseen = !drawsThisFrame();
  for (ParticleSystem* system : particleSystems_) {
    const float step = float(system->useUnscaledTime ? realDelta : scaledDelta);
    // Tested first, so particles whose pictures are never looked at are dropped rather than queued
    // for later.
    if (picturesUnseen_) {
      system->pass(step);
    } else if (unseen) {
      system->defer(step);
    } else {
      // Waiting steps come before this one, so that time passes in order.
      system->catchUp();
      system->simulate(step);
    }
  }
}

void RenderSystem::render() {
  // Trails record here, after every component has moved its objects for this frame.
  const double now = Time::time();
  // Done before the early return, so that a trail also gets the positions of frames that are not
  // drawn.
  for (TrailRenderer* trail : trails_) trail->record(now);
  if (!drawsThisFrame()) return;
  // Cleared only when a frame is really drawn, so a request outlasts the frames that return above.
  drawRequested_ = false;
  // Steps deferred by animate() may still be waiting, for instance when the drawing was requested
  // after it ran.
  for (ParticleSystem* system : particleSystems_) system->catchUp();
  ++framesDrawn_;
  if (Engine* engine = Engine::currentOrNull()) lastDrawnFrame_ = engine->time().frame;
  backend_->beginFrame(Screen::width(), Screen::height());
  for (const Camera* camera : drawOrder()) {
    if (picturesUnseen_) {
      // Only the colours a view clears to are read from an unseen picture: nothing in the
      // scene is gathered, so nothing is made ready to be drawn.
      RenderView view;
      view.camera = camera;
      backend_->drawView(view);
    } else {
      backend_->drawView(buildView(*camera));
    }
  }
  backend_->endFrame();
}

void RenderSystem::sceneUnloaded() {
  RenderSettings::reset();
}

void RenderSystem::add(Camera* camera) {
  addOnce(cameras_, camera);
}
void RenderSystem::remove(Camera* camera) {
  removeItem(cameras_, camera);
}
void RenderSystem::add(Renderer* renderer) {
  addOnce(renderers_, renderer);
  // A trail sits in two lists, `renderers_` for drawing and `trails_` for recording, and remove()
  // has to take it out of both.
  if (auto* trail = dynamic_cast<TrailRenderer*>(renderer)) addOnce(trails_, trail);
}
void RenderSystem::remove(Renderer* renderer) {
  removeItem(renderers_, renderer);
  if (auto* trail = dynamic_cast<TrailRenderer*>(renderer)) removeItem(trails_, trail);
}
void RenderSystem::add(ParticleSystem* system) {
  addOnce(particleSystems_, system);
}
void RenderSystem::remove(ParticleSystem* system) {
  removeItem(particleSystems_, system);
}
void RenderSystem::add(Terrain* terrain) {
  addOnce(terrains_, terrain);
}
void RenderSystem::remove(Terrain* terrain) {
  removeItem(terrains_, terrain);
}

}  // namespace engine
