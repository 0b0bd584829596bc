#include "app/play_preview.h"

#include <chrono>

#include <fmt/format.h>

#include "app/display.h"
#include "app/screenshot_scheduler.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "hud/Statement.h"
#include "input/input_system.h"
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

FrameTask<> runFrames(int count) {
  for (int i = 0; i < count; ++i) co_await nextFrame();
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
  result.ok = true;
  co_return result;
}

}  // namespace app
