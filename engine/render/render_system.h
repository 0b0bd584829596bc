#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/system.h"
#include "render/render_backend.h"
#include "render/render_view.h"

namespace engine {

class Engine;
class Renderer;
class TrailRenderer;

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
  // Frame step 7: trails record, then every enabled camera draws (on demand: only in a frame
  // that was asked for).
  void render() override;
  // On demand, frames are drawn only when asked for: a run that saves pictures of a few
  // moments skips the cost of drawing every other frame.
  void setDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
  bool drawOnDemand() const { return drawOnDemand_; }
  // Asks for the next frame to be drawn (on demand; every frame is drawn otherwise).
  void drawNextFrame() { drawRequested_ = true; }
  // Whether this frame's rendering step will draw: work that only shapes the picture can
  // skip a frame nobody will see.
  bool drawsThisFrame() const { return !drawOnDemand_ || drawRequested_; }
  // Whether any drawn picture is ever looked at. A run without a display draws a frame now
  // and then for what reads its colours, but no one sees the scene in it: unseen, a drawn
  // view holds its camera alone, and particle systems only move their emission cycles on
  // and hold no particles.
  void setPicturesUnseen(bool unseen) { picturesUnseen_ = unseen; }
  bool picturesUnseen() const { return picturesUnseen_; }
  // Frames the backend was given since the system was made, and the engine frame number of
  // the last one.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  std::uint64_t lastDrawnFrame() const { return lastDrawnFrame_; }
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
  // The trail renderers among them, which record every frame.
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Terrain*> terrains_;
  bool drawOnDemand_ = false;
  bool drawRequested_ = false;
  bool picturesUnseen_ = false;
  std::uint64_t framesDrawn_ = 0;
  std::uint64_t lastDrawnFrame_ = 0;
};

}  // namespace engine
