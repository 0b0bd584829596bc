#include "app/roster_gallery.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "content/GameData.h"
#include "content/PropBuilder.h"
#include "content/TerrainBuilder.h"
#include "core/game_object.h"
#include "input/input_system.h"
#include "menus/Guns_Selection.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "rifle/RifleData.h"
#include "state/Global_Scripts.h"
#include "state/Layers.h"
#include "state/SceneList.h"
#include "ui/rect_transform.h"

namespace app {

namespace {

// Frames for the briefing to show, and for the view to settle on the animal.
constexpr int kSceneFrames = 20;
constexpr int kFollowFrames = 40;

// Whether nothing of the ground or its props stands between the two points.
bool clearSight(engine::Engine& engine, engine::vec3 from, engine::vec3 to) {
  const engine::vec3 along = to - from;
  const float distance = glm::length(along);
  if (distance < 1e-3f) return true;
  const std::uint32_t blockers =
      engine::layerBit(game::Layers::kTerrain) | engine::layerBit(game::Layers::kProps);
  return !engine::PhysicsWorld::of(engine).raycast(from, along / distance, distance, blockers);
}

// Places the gallery camera broadside to the animal (or ahead of it, `front`), a little above
// it, looking at its middle: from the first side, range and height of a few that a rise of the
// ground or a tree does not hide it from.
void frame(engine::Engine& engine, engine::Camera& camera, const engine::GameObject& animal,
           float height, bool front) {
  const engine::Transform* at = animal.transform();
  const engine::vec3 middle = at->position() + engine::vec3(0.0f, height * 0.6f, 0.0f);
  engine::vec3 side = at->right();
  side.y = 0.0f;
  if (glm::dot(side, side) < 1e-6f) side = {1.0f, 0.0f, 0.0f};
  side = glm::normalize(side);
  engine::vec3 ahead = at->forward();
  ahead.y = 0.0f;
  ahead = glm::dot(ahead, ahead) < 1e-6f ? engine::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(ahead);
  if (front) std::swap(side, ahead);
  // Small game is hunted closer than big game.
  const float range = std::clamp(height * 40.0f, 25.0f, RosterGallery::kRange);
  engine::vec3 eye = middle + side * range + engine::vec3(0.0f, 1.5f + height * 0.3f, 0.0f);
  bool found = false;
  for (float share : {1.0f, 0.7f, 0.45f}) {
    for (float lift : {1.5f + height * 0.3f, 4.0f + height}) {
      for (const engine::vec3& way : {side, -side, glm::normalize(side + ahead * 0.3f),
                                      glm::normalize(-side + ahead * 0.3f)}) {
        const engine::vec3 candidate = middle + way * range * share + engine::vec3(0, lift, 0);
        if (!found && clearSight(engine, middle, candidate)) {
          eye = candidate;
          found = true;
        }
      }
    }
  }
  camera.transform()->setPosition(eye);
  camera.transform()->lookAt(middle);
}

FrameTask<> tap(engine::Engine& engine, std::string name) {
  engine::GameObject* object = engine.find(name);
  auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
  if (!rect) co_return;
  const engine::vec2 centre = rect->screenRect().center();
  auto& input = engine::InputSystem::of(engine);
  input.push(engine::InputEvent::pointerDown(centre));
  co_await nextFrame();
  input.push(engine::InputEvent::pointerUp(centre));
  co_await nextFrame();
}

}  // namespace

FrameTask<std::string> RosterGallery::run(engine::Engine& engine,
                                          ScreenshotScheduler& screenshots) {
  const game::GameData& data = game::GameData::get();
  std::string missing;
  for (const game::AnimalKind& kind : data.animals) {
    int level = -1;
    for (const game::LevelEntry& entry : data.levels) {
      if (entry.animal == kind.id) {
        level = entry.index;
        break;
      }
    }
    if (level < 0) {
      missing += (missing.empty() ? "" : ", ") + kind.id;
      continue;
    }
    game::Global_Scripts::CurrLevelIndex = level;
    engine.scenes().load(game::SceneList::kGamePlayName);
    for (int i = 0; i < kSceneFrames; ++i) co_await nextFrame();
    // Some briefings take their first tap only once they have slid in.
    for (int tries = 0; tries < 3 && engine.find("OkButton"); ++tries) {
      co_await tap(engine, "OkButton");
      for (int i = 0; i < kSceneFrames; ++i) co_await nextFrame();
    }
    co_await tap(engine, "ZoomButton");
    std::vector<engine::GameObject*> animals = engine.findAllWithTag("Enemy");
    if (animals.empty()) {
      missing += (missing.empty() ? "" : ", ") + kind.id;
      continue;
    }
    engine::GameObject* view = engine.createObject("GalleryCamera");
    view->setLayer(game::Layers::kIgnoreRays);
    auto* camera = view->addComponent<engine::Camera>();
    camera->setFieldOfView(kScopeFieldOfView);
    camera->setDepth(20.0f);
    camera->setFarClipPlane(1000.0f);
    // It sees what the player's view sees (not the thermal camera's layers, nor the rifle).
    if (const engine::Camera* main = engine::Camera::main()) {
      camera->setCullingMask(main->cullingMask());
    }
    const engine::Ref<engine::GameObject> animal(animals.front());
    for (int i = 0; i < kFollowFrames && animal; ++i) {
      frame(engine, *camera, *animal, kind.height, false);
      co_await nextFrame();
    }
    if (!animal) {
      missing += (missing.empty() ? "" : ", ") + kind.id;
      continue;
    }
    frame(engine, *camera, *animal, kind.height, false);
    co_await nextFrame();
    screenshots.request("roster-" + kind.id);
    screenshots.afterFrame();
    // And from the front, as an animal coming at the hunter is seen.
    frame(engine, *camera, *animal, kind.height, true);
    co_await nextFrame();
    screenshots.request("roster-" + kind.id + "-front");
    screenshots.afterFrame();
  }
  co_return missing;
}

FrameTask<std::string> RosterGallery::runShop(engine::Engine& engine,
                                              ScreenshotScheduler& screenshots) {
  engine.scenes().load(game::SceneList::kMainMenuName);
  for (int i = 0; i < kSceneFrames; ++i) co_await nextFrame();
  // The daily reward may greet the player first.
  if (engine.find("DailyCloseButton")) co_await tap(engine, "DailyCloseButton");
  co_await tap(engine, "RiflesButton");
  for (int i = 0; i < kSceneFrames; ++i) co_await nextFrame();
  std::string missing;
  const game::RifleData& rifles = game::RifleData::get();
  for (int number = 0; number <= game::Guns_Selection::kLastForSale; ++number) {
    const std::string thumb = fmt::format("RifleThumb{}", number);
    if (!engine.find(thumb)) {
      missing += (missing.empty() ? "" : ", ") + rifles.rifle(number).name;
      continue;
    }
    co_await tap(engine, thumb);
    for (int i = 0; i < kSceneFrames; ++i) co_await nextFrame();
    screenshots.request(fmt::format("shop-rifle-{}", number + 1));
    screenshots.afterFrame();
  }
  co_return missing;
}

}  // namespace app
