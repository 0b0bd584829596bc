// One frame of the real play scene drawn off screen at 1280 x 720 by the OpenGL ES backend
// (the software rasteriser on a machine without a GPU), for the lightest layout and the two
// densest forests at the highest graphics quality, and the densest at the lower ones (no
// shadows, a smaller 3D picture). The counters say what the GPU was asked to do in the measured
// view.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/screen.h"
#include "core/statics.h"
#include "nav/nav_system.h"
#include "prefs/pref_store.h"
#include "render/camera.h"
#include "render/gl/gl_render_backend.h"
#include "render/gl/offscreen_gl_context.h"
#include "render/mesh_renderer.h"
#include "render/quality_settings.h"
#include "render/render_system.h"
#include "scenes/GameSystems.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"
#include "state/SceneList.h"

namespace {

// The one off-screen context of the run, or nullptr (the benchmark is skipped then).
engine::OffscreenGlContext* sharedContext(benchmark::State& state) {
  static std::string contextError;
  static engine::OffscreenGlContext* context =
      engine::OffscreenGlContext::create(contextError).release();
  if (!context) state.SkipWithError(("no off-screen OpenGL ES context: " + contextError).c_str());
  return context;
}

// The game's engine with its systems, scenes and the GL backend drawing 1280 x 720 off
// screen; `gl` receives the backend.
std::unique_ptr<engine::Engine> drawingEngine(const std::filesystem::path& folder,
                                              engine::GlRenderBackend*& gl) {
  auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
  engine->addSystem<engine::PrefStore>(folder);
  game::GameSystems::install(*engine);
  game::registerScenes(engine->scenes());
  std::string error;
  auto backend =
      engine::GlRenderBackend::create(engine::GlRenderBackend::Target::Offscreen, {}, error);
  gl = backend.get();
  engine::RenderSystem::of(*engine).setBackend(std::move(backend));
  engine::Screen::setSize(1280, 720);
  return engine;
}

// range(0): the level index; range(1): the graphics quality level (3 the highest).
void DrawnPlaySceneFrame(benchmark::State& state) {
  engine::StaticReset::resetAll();
  engine::QualitySettings::setQualityLevel(int(state.range(1)));
  engine::Log::setStderr(false);
  if (!sharedContext(state)) return;
  const auto folder = std::filesystem::temp_directory_path() / "scopehunt-bench-gl";
  {
    engine::GlRenderBackend* gl = nullptr;
    const auto made = drawingEngine(folder, gl);
    engine::Engine& engine = *made;
    game::Global_Scripts::CurrLevelIndex = int(state.range(0));
    engine.scenes().load("Game_Play");
    engine.runFrames(3);
    // Measured once the level is ready: its mesh is no longer being built beside the frames.
    engine.system<engine::NavSystem>()->waitForMesh();
    engine.runFrame();
    for (auto _ : state) engine.runFrame();
    state.counters["draw_calls"] = double(gl->lastFrame().drawCalls);
    state.counters["triangles"] = double(gl->lastFrame().triangles);
    state.counters["mesh_renderers"] = double(gl->lastFrame().meshRenderers);
    // The main camera turned round in eight steps, drawn alone: the heaviest heading.
    engine::RenderSystem& render = engine::RenderSystem::of(engine);
    if (engine::Camera* eye = engine::Camera::main()) {
      int calls = 0;
      double triangles = 0.0;
      const engine::quat facing = eye->transform()->rotation();
      for (int step = 0; step < 8; ++step) {
        eye->transform()->setRotation(engine::quat(glm::radians(glm::vec3(0, 45.0f * step, 0))) *
                                      facing);
        gl->beginFrame(1280, 720);
        gl->drawView(render.buildView(*eye));
        gl->endFrame();
        calls = std::max(calls, gl->lastFrame().drawCalls);
        triangles = std::max(triangles, double(gl->lastFrame().triangles));
      }
      state.counters["heaviest_draw_calls"] = double(calls);
      state.counters["heaviest_triangles"] = triangles;
    }
    engine::RenderSystem::of(engine).setBackend(nullptr);
  }
  engine::Log::setStderr(true);
  std::filesystem::remove_all(folder);
}

// The lake shore (level 19) seen by the main camera turned to look across its water, drawn
// with the water (range(0) 1) or with the water's renderers switched off (0): what mirroring
// the sky and the shore costs. The counters say what the GPU was asked to do.
void LakeViewFrame(benchmark::State& state) {
  engine::StaticReset::resetAll();
  engine::QualitySettings::setQualityLevel(3);
  engine::Log::setStderr(false);
  if (!sharedContext(state)) return;
  const auto folder = std::filesystem::temp_directory_path() / "scopehunt-bench-gl-lake";
  {
    engine::GlRenderBackend* gl = nullptr;
    const auto made = drawingEngine(folder, gl);
    engine::Engine& engine = *made;
    game::Global_Scripts::CurrLevelIndex = 18;
    engine.scenes().load("Game_Play");
    engine.runFrames(3);
    engine.system<engine::NavSystem>()->waitForMesh();
    engine.runFrame();
    engine::Camera* eye = engine::Camera::main();
    const engine::GameObject* lake = engine.find("Water");
    if (!eye || !lake) {
      state.SkipWithError("no main camera or no water in the lake shore level");
    } else {
      eye->transform()->lookAt(lake->transform()->position());
      for (auto* renderer : engine.findObjectsOfType<engine::MeshRenderer>(true)) {
        if (renderer->gameObject()->name() == "Water") renderer->setEnabled(state.range(0) == 1);
      }
      engine::RenderSystem& render = engine::RenderSystem::of(engine);
      for (auto _ : state) {
        gl->beginFrame(1280, 720);
        gl->drawView(render.buildView(*eye));
        gl->endFrame();
        // The frame is finished when its pixels can be read, as a screen would show them.
        benchmark::DoNotOptimize(gl->readPixels());
      }
      state.counters["draw_calls"] = double(gl->lastFrame().drawCalls);
      state.counters["water_reflections"] = double(gl->lastFrame().waterReflections);
    }
    engine::RenderSystem::of(engine).setBackend(nullptr);
  }
  engine::Log::setStderr(true);
  std::filesystem::remove_all(folder);
}
BENCHMARK(LakeViewFrame)->ArgName("water")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): the level index, or -1 for the main menu. From the load of the scene to the end
// of the first frame that draws it, with the backend already made (as once the game has
// started): the build frame and everything the GPU is handed for its first picture.
void FirstDrawnFrame(benchmark::State& state) {
  engine::Log::setStderr(false);
  if (!sharedContext(state)) return;
  const auto folder = std::filesystem::temp_directory_path() / "scopehunt-bench-gl-first";
  for (auto _ : state) {
    engine::StaticReset::resetAll();
    engine::QualitySettings::setQualityLevel(3);
    engine::Log::setStderr(false);
    engine::GlRenderBackend* gl = nullptr;
    const auto made = drawingEngine(folder, gl);
    engine::Engine& engine = *made;
    const bool menu = state.range(0) < 0;
    if (!menu) game::Global_Scripts::CurrLevelIndex = int(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    engine.scenes().load(menu ? std::string(game::SceneList::kMainMenuName) : "Game_Play");
    // The frame that builds the scene, then the one that draws it.
    engine.runFrames(2);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // What that frame drew, so the figure is known to be of the new scene.
    state.counters["draw_calls"] = double(gl->lastFrame().drawCalls);
    state.counters["mesh_renderers"] = double(gl->lastFrame().meshRenderers);
    engine::RenderSystem::of(engine).setBackend(nullptr);
  }
  engine::Log::setStderr(true);
  std::filesystem::remove_all(folder);
}
BENCHMARK(FirstDrawnFrame)
    ->ArgName("level")
    ->Arg(-1)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(DrawnPlaySceneFrame)
    ->Args({0, 3})
    ->Args({15, 3})
    ->Args({16, 3})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
