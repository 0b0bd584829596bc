#include "app/key_moment_watcher.h"

#include <fmt/format.h>

#include "actioncam/action_bullet.h"
#include "adnet/house_ad_overlay.h"
#include "camera/InfraredHandler.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "level/LevelsHandler.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "render/render_system.h"
#include "rifle/Gun.h"
#include "rifle/camRAy.h"
#include "state/Global_Scripts.h"
#include "wildlife/DamageManager.h"

namespace app {

namespace {

// Frames each moment must last before its picture is taken: long enough for the result
// panels to slide in or a zoom to settle. The briefing is taken in its second frame: a
// frame is drawn only when a picture may be taken in it, which the frame before must know.
constexpr int kPanelSettle = 2;
constexpr int kResultSettle = 60;
constexpr int kViewSettle = 20;
// The share of the way to the animal the bullet has flown when its picture is taken.
constexpr float kFlightShare = 0.7f;
// The blood of a bite shows for a second: taken a sixth of the way in.
constexpr int kBiteSettle = 10;
// Zoomed in: the main camera's view is this much narrower than at the start of the level.
constexpr float kScopeRatio = 0.7f;
// A use of thermal vision that shows no animal is taken this many seconds before it ends.
constexpr float kThermalLastSeconds = 1.0f;

bool tinted() {
  for (const engine::Camera* camera : engine::Camera::allCameras()) {
    for (const auto* tint : camera->gameObject()->getComponents<engine::ColorTintFilter>()) {
      if (tint->isActiveAndEnabled() && tint->strength > 0.0f) return true;
    }
  }
  return false;
}

// Whether a live animal drawn by its heat stands inside the main camera's picture (thermal
// vision is worth a picture once it shows one).
bool hotAnimalInView(const engine::Engine& engine, const engine::Camera* camera) {
  if (!camera) return false;
  for (const auto* health : engine.findObjectsOfType<game::DamageManager>()) {
    if (health->isDead) continue;
    const auto* skin = health->gameObject()->getComponent<game::InfraredHandler>();
    if (!skin || !skin->isInfrared || skin->IsStandred) continue;
    const glm::vec3 at = camera->worldToViewportPoint(health->transform()->position());
    if (at.z > 0.0f && at.x > 0.2f && at.x < 0.8f && at.y > 0.2f && at.y < 0.8f) return true;
  }
  return false;
}

// Whether thermal vision is showing with a picture worth taking: no shot in the air, and a hot
// animal in view or, failing one, the use nearly over (every use leaves a picture).
bool thermalWorthAPicture(const engine::Engine& engine, const engine::Camera* camera) {
  if (!tinted()) return false;
  const game::Gun* rifle = game::Gun::instance.get();
  const engine::GameObject* bullet = rifle ? rifle->bullet.get() : nullptr;
  const auto* flight = bullet ? bullet->getComponent<engine::ActionBullet>() : nullptr;
  if (flight && flight->isActiveAndEnabled() && !flight->stopped()) return false;
  if (hotAnimalInView(engine, camera)) return true;
  const game::LevelsHandler* levels = game::LevelsHandler::instance.get();
  return levels && game::LevelsHandler::isInfrared && levels->infraTime < kThermalLastSeconds;
}

}  // namespace

engine::GameObject* KeyMomentWatcher::named(const char* name) {
  engine::Ref<engine::GameObject>& known = named_[name];
  if (known && known->name() == name) return known.get();
  // Looked for among every object, shown or not, so a panel is found once and not looked
  // for again in each frame it stays hidden; a name not there yet is looked for now and then.
  if (engine_.time().frame < nextSearch_[name]) return nullptr;
  nextSearch_[name] = engine_.time().frame + kSearchEvery;
  for (engine::GameObject* object : engine_.objects()) {
    if (object->name() == name) {
      known = object;
      return object;
    }
  }
  return nullptr;
}

bool KeyMomentWatcher::showing(const char* name) {
  const engine::GameObject* object = named(name);
  return object && object->activeInHierarchy();
}

bool KeyMomentWatcher::cameraShowing(const char* name) {
  const engine::GameObject* object = named(name);
  const auto* camera = object ? object->getComponent<engine::Camera>() : nullptr;
  return camera && camera->isActiveAndEnabled();
}

bool KeyMomentWatcher::bulletMostOfTheWay() {
  const game::Gun* rifle = game::Gun::instance.get();
  const engine::GameObject* bullet = rifle ? rifle->bullet.get() : nullptr;
  const auto* flight = bullet ? bullet->getComponent<engine::ActionBullet>() : nullptr;
  if (!flight || !flight->isActiveAndEnabled()) return false;
  const engine::vec3 at = bullet->transform()->position();
  if (bullet != flying_.get()) {
    flying_ = const_cast<engine::GameObject*>(bullet);
    launchedAt_ = at;
    shotDistance_ = game::camRAy::distance;
  }
  // Mid-flight: the round has covered most of the way to the animal the shot was aimed at,
  // so the picture holds the bullet and its trail and the animal, grown large, ahead of them.
  return !flight->stopped() && shotDistance_ > 0.0f &&
         glm::distance(at, launchedAt_) >= shotDistance_ * kFlightShare;
}

KeyMomentWatcher::KeyMomentWatcher(engine::Engine& engine, ScreenshotScheduler::Capture capture,
                                   std::filesystem::path folder)
    : engine_(engine), screenshots_(std::move(folder), std::move(capture)) {
  engine::RenderSystem::of(engine_).setDrawOnDemand(true);
}

KeyMomentWatcher::~KeyMomentWatcher() {
  if (auto* render = engine_.system<engine::RenderSystem>()) render->setDrawOnDemand(false);
}

void KeyMomentWatcher::sceneLoaded() {
  // The scene left behind pictured its level: that level is done for the run.
  if (sceneLevel_ >= 0) pictured_.insert(sceneLevel_);
  sceneLevel_ = -1;
  saved_.clear();
  showingFor_.clear();
  named_.clear();
  nextSearch_.clear();
  wideFieldOfView_ = 0.0f;
  // A scene is built at the end of a frame, after that frame was drawn: what it shows now
  // is on screen only from the next frame on.
  sceneUndrawn_ = true;
}

void KeyMomentWatcher::observe(const std::string& moment, bool now, int settle) {
  int& frames = showingFor_[moment];
  frames = now ? frames + 1 : 0;
  const int level = game::Global_Scripts::CurrLevelIndex;
  if (saved_.contains(moment) || pictured_.contains(level)) return;
  // The frame that could complete the wait is drawn; a moment that ends first wastes it.
  if (frames + 1 >= settle && frames < settle) drawNext_ = true;
  if (frames < settle) return;
  saved_.insert(moment);
  sceneLevel_ = level;
  screenshots_.request(fmt::format("level-{}-{}", level + 1, moment));
}

void KeyMomentWatcher::endFrame() {
  drawNext_ = false;
  if (sceneUndrawn_) {
    sceneUndrawn_ = false;
    screenshots_.afterFrame();
    return;
  }
  const engine::Camera* main = engine::Camera::main();
  if (main && wideFieldOfView_ == 0.0f) wideFieldOfView_ = main->fieldOfView();
  const bool zoomed = main && main->fieldOfView() < wideFieldOfView_ * kScopeRatio;

  observe("briefing", showing("ObjectivePanel"), kPanelSettle);
  observe("scope-view", zoomed && !cameraShowing("FollowCamera"), kViewSettle);
  observe("bullet-camera", cameraShowing("FollowCamera") && bulletMostOfTheWay(), 2);
  // The wash alone is not thermal vision: the animal camera draws the heat over it (a
  // followed shot switches that camera off for its flight).
  observe("thermal", cameraShowing("AnimalCamera") && thermalWorthAPicture(engine_, main),
          kViewSettle);
  observe("bitten", showing("BloodImage"), kBiteSettle);
  // A full-screen advertisement covers the panels: it is pictured as what it is, and a
  // panel only once it is in sight again.
  const bool advertising = engine_.find(engine::HouseAdOverlay::kFullScreenName) != nullptr;
  observe("advertisement", advertising, kPanelSettle);
  observe("success-panel", showing("successPanel") && !advertising, kResultSettle);
  observe("success-stars", showing("AnimPanel") && !advertising, kResultSettle);
  observe("failure-panel", showing("failedPanel") && !advertising, kResultSettle);
  screenshots_.afterFrame();
  if (drawNext_) engine::RenderSystem::of(engine_).drawNextFrame();
}

}  // namespace app
