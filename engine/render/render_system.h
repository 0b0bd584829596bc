#pragma once

#include <memory>
#include <vector>

#include "core/system.h"
#include "render/render_backend.h"
#include "render/render_view.h"

namespace engine {

class Engine;
class Renderer;

// Class representing the engine's drawing step. Its job is to know every enabled camera,
// renderer, particle system and terrain (they sign in when enabled and out when disabled),
// to step particle systems in the animation step and trails just before drawing, and to
// hand one render view per enabled camera, in rising depth, to its backend. The backend is
// headless unless a window gives it a GPU one.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;

  // The render system of this engine, added on first use.
  static RenderSystem& of(Engine& engine);
  // The running engine's render system, or nullptr when there is none.
  static RenderSystem* find();

  RenderBackend& backend() { return *backend_; }
  // Replaces the backend (nullptr puts back a headless one).
  void setBackend(std::unique_ptr<RenderBackend> backend);

  // Enabled cameras in the order they were enabled, and in draw order.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  std::vector<Camera*> drawOrder() const;
  // What a camera would draw now.
  RenderView buildView(const Camera& camera) const;

  std::size_t rendererCount() const { return renderers_.size(); }
  std::size_t particleSystemCount() const { return particleSystems_.size(); }

  // Frame step 5: particle systems advance by the frame time.
  void animate(double scaledDelta) override;
  // Frame step 7: trails record, then every enabled camera draws.
  void render() override;
  // The scene-wide look returns to its defaults.
  void sceneUnloaded() override;

 private:
  friend class Camera;
  friend class Renderer;
  friend class ParticleSystem;
  friend class Terrain;

  void add(Camera* camera);
  void remove(Camera* camera);
  void add(Renderer* renderer);
  void remove(Renderer* renderer);
  void add(ParticleSystem* system);
  void remove(ParticleSystem* system);
  void add(Terrain* terrain);
  void remove(Terrain* terrain);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Terrain*> terrains_;
};

}  // namespace engine
