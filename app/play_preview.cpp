#include "app/play_preview.h"

#include <chrono>

#include <fmt/format.h>

#include "app/display.h"
#include "app/screenshot_scheduler.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "hud/Statement.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "render/gl/gl_render_backend.h"
#include "render/render_system.h"
#include "state/Global_Scripts.h"
#include "state/SceneList.h"
#include "ui/rect_transform.h"

namespace app {

namespace {

// Frames at 60 per second: the briefing has slid in after 40 and typed its head line within
// the most, the view has settled after 90.
constexpr int kBriefingFrames = 40;
constexpr int kMostBriefingFrames = 900;
constexpr int kHuntingFrames = 90;
// The lake view: metres back from the water's middle, and above its surface.
constexpr float kLakeViewBack = 30.0f;
constexpr float kLakeViewHeight = 3.0f;

FrameTask<> runFrames(int count) {
  for (int i = 0; i < count; ++i) co_await nextFrame();
}

// A camera on the near shore of the level's first body of water, a little above it, looking
// across the water to the far shore and the sky; none for a level without water.
engine::Camera* lakeCamera(engine::Engine& engine) {
  const engine::GameObject* water = engine.find("Water");
  const engine::Camera* main = engine::Camera::main();
  if (!water || !main) return nullptr;
  const engine::vec3 centre = water->transform()->position();
  engine::vec3 away = main->transform()->position() - centre;
  away.y = 0.0f;
  away = glm::dot(away, away) < 1e-6f ? engine::vec3(0, 0, 1) : glm::normalize(away);
  engine::GameObject* view = engine.createObject("LakeCamera");
  auto* camera = view->addComponent<engine::Camera>();
  camera->setFieldOfView(55.0f);
  camera->setDepth(20.0f);
  camera->setFarClipPlane(1000.0f);
  camera->setCullingMask(main->cullingMask());
  camera->setClearFlags(main->clearFlags());
  camera->setDepthTextureMode(engine::DepthTextureMode::Depth);
  view->transform()->setPosition(centre + away * kLakeViewBack +
                                 engine::vec3(0, kLakeViewHeight, 0));
  view->transform()->lookAt(centre - away * kLakeViewBack + engine::vec3(0, 1.0f, 0));
  return camera;
}

}  // namespace

FrameTask<PreviewResult> PlayPreview::run(engine::Engine& engine, const Display& display,
                                          ScreenshotScheduler& screenshots, int levelIndex) {
  PreviewResult result;
  game::Global_Scripts::CurrLevelIndex = levelIndex;
  engine.scenes().load(game::SceneList::kGamePlay);
  // Nobody looks at the frames of the wait, so they are not drawn.
  engine::RenderSystem& render = engine::RenderSystem::of(engine);
  render.setDrawOnDemand(true);
  co_await runFrames(kBriefingFrames);
  for (int frame = kBriefingFrames; frame < kMostBriefingFrames; ++frame) {
    const game::Statement* briefing = game::Statement::instance.get();
    if (!briefing || briefing->headTyped()) break;
    co_await nextFrame();
  }
  render.setDrawOnDemand(false);
  co_await nextFrame();
  screenshots.request(fmt::format("level-{}-briefing", levelIndex + 1));
  screenshots.afterFrame();

  engine::GameObject* ok = engine.find("OkButton");
  auto* rect = ok ? ok->getComponent<engine::RectTransform>() : nullptr;
  if (!rect || !ok->activeInHierarchy()) {
    result.error = "the briefing's OK button is not on screen";
    co_return result;
  }
  const engine::vec2 centre = rect->screenRect().center();
  auto& input = engine::InputSystem::of(engine);
  input.push(engine::InputEvent::pointerDown(centre));
  co_await nextFrame();
  input.push(engine::InputEvent::pointerUp(centre));

  const auto start = std::chrono::steady_clock::now();
  co_await runFrames(kHuntingFrames);
  const auto end = std::chrono::steady_clock::now();
  screenshots.request(fmt::format("level-{}-hunting-ground", levelIndex + 1));
  screenshots.afterFrame();

  result.frameMilliseconds =
      std::chrono::duration<double, std::milli>(end - start).count() / kHuntingFrames;
  result.drawCalls = display.lastFrame().drawCalls;
  result.triangles = display.lastFrame().triangles;

  // A level with water is also seen across it, with the sky and the far shore in it.
  if (engine::Camera* lake = lakeCamera(engine)) {
    co_await runFrames(2);
    screenshots.request(fmt::format("level-{}-lake", levelIndex + 1));
    screenshots.afterFrame();
    engine.destroy(lake->gameObject());
  }
  result.ok = true;
  co_return result;
}

}  // namespace app
