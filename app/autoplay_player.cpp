#include "app/autoplay_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "actioncam/action_bullet.h"
#include "adnet/house_ad_overlay.h"
#include "app/autoplay_aim.h"
#include "app/autoplay_thermal.h"
#include "camera/FreeLookCam.h"
#include "core/log.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "input/input_system.h"
#include "level/LevelsHandler.h"
#include "nav/nav_system.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "prefs/prefs.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "rifle/camRAy.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "ui/drag_area.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"
#include "ui/slider.h"
#include "ui/ui_system.h"
#include "wildlife/DamageCharacter.h"
#include "wildlife/DamageManager.h"
#include "wildlife/PrisonDogcontroller.h"

namespace app {

namespace {

using glm::vec2;
using glm::vec3;

// The crosshair looks through what the rifle's aim ray looks through.
constexpr std::uint32_t kSightMask = game::camRAy::kAimMask;
// How much of the remaining error one frame's finger movement takes out.
constexpr float kSteerGain = 0.8f;
// The finger moves at most this far in one frame (pixels).
constexpr float kMaxFingerStep = 200.0f;
// The finger lets go and takes hold again this far from the screen's edges (pixels).
constexpr float kEdgeMargin = 40.0f;
// Frames the crosshair must stay on the zone before the shot.
constexpr int kSteadyFrames = 3;
// Frames the player reads the briefing before tapping OK, as a person would.
constexpr int kBriefingFrames = 45;
// Seconds of real time before the same widget is tapped again.
constexpr double kTapRepeat = 0.4;
// Shots at one animal before another gets its turn.
constexpr int kShotsBeforeSwitching = 6;
// Frames to wait for the way out of a level, and for a widget to show up on it.
constexpr int kLeaveFrames = 60 * 60;
constexpr int kIdleFrames = 120;
// Frames a lost level's panel is read for before the player leaves it.
constexpr int kReadFailureFrames = 90;
// A target moving faster than this (metres per second) is led, not checked by ray.
constexpr float kMovingSpeed = 0.3f;
// A charging animal nearer than this (metres) is shot before anything else.
constexpr float kThreatDistance = 40.0f;

bool isZoneTag(const std::string& tag) {
  return tag == "Head" || tag == "Brain" || tag == "Heart" || tag == "Lungs" || tag == "Body";
}

bool isVitalTag(const std::string& tag) {
  return tag == "Head" || tag == "Brain" || tag == "Heart" || tag == "Lungs";
}

bool belongsTo(const engine::Transform* part, const engine::GameObject& animal) {
  return part && part->isChildOf(animal.transform());
}

bool isActive(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

vec2 centreOf(const engine::Rect& rect) {
  return rect.min() + rect.size() * 0.5f;
}

}  // namespace

double AutoplayPlayer::now() const {
  return engine_.time().realTime;
}

FrameTask<> AutoplayPlayer::startLevel(int index) {
  // What the mission selection does: the chosen index, then the play scene.
  game::Global_Scripts::CurrLevelIndex = index;
  engine_.scenes().load(game::SceneList::kGamePlayName);
  co_await nextFrame();
  beginLevel(index);
}

void AutoplayPlayer::beginLevel(int index) {
  outcome_.reset();
  lastTap_.clear();
  gripping_ = false;
  steadyFrames_ = 0;
  zoomTried_ = false;
  target_ = nullptr;
  shotsAtTarget_ = 0;
  tracks_.clear();
  zones_.clear();
  lastHealth_.reset();
  lastShotTime_ = -1.0e9;
  thermalOn_ = false;
  report_ = LevelReport{};
  report_.index = index;
  coinsBefore_ = engine::Prefs::getInt(game::PrefKeys::Coins);
  // The player starts reading the briefing once the level is ready to play, so the same seed
  // always gives the same game however long the level took to load.
  if (auto* nav = engine_.system<engine::NavSystem>()) nav->waitForMesh();
  lastKills_ = game::DamageManager::KilledAnimal;
}

FrameTask<LevelReport> AutoplayPlayer::playLevel(int index, int maxFrames) {
  co_await startLevel(index);
  for (int frame = 0; frame < maxFrames && !outcome_; ++frame) {
    step();
    co_await nextFrame();
  }
  co_return co_await finishLevel();
}

FrameTask<LevelReport> AutoplayPlayer::finishLevel() {
  releaseAim();
  report_.won = outcome_.value_or(false);
  report_.kills = game::DamageManager::KilledAnimal;
  if (game::LevelsHandler* levels = game::LevelsHandler::instance.get()) {
    report_.target = levels->Total_TargetCount;
  }
  if (game::Timer* timer = game::Timer::timemanager.get()) report_.timeLeft = timer->time;
  report_.reward = engine::Prefs::getInt(game::PrefKeys::Coins) - coinsBefore_;
  co_await leaveLevel(report_.won);
  co_return report_;
}

void AutoplayPlayer::step() {
  game::GamePlay_GUI_Handler* gui = game::GamePlay_GUI_Handler::instance.get();
  if (!gui) return;
  if (isActive(gui->successPanel)) {
    outcome_ = true;
    return;
  }
  if (isActive(gui->failedPanel)) {
    outcome_ = false;
    return;
  }

  // Every shot moves the rifle's time of the last shot on.
  if (game::Gun* gun = game::Gun::instance.get(); gun && gun->timefire > lastShotTime_) {
    ++report_.shots;
    ++shotsAtTarget_;
    lastShotTime_ = gun->timefire;
  }
  countHits();
  // Each use of thermal vision switches it on once.
  if (game::LevelsHandler::isInfrared && !thermalOn_) ++report_.thermal;
  thermalOn_ = game::LevelsHandler::isInfrared;
  if (game::DamageManager::KilledAnimal != lastKills_) {
    lastKills_ = game::DamageManager::KilledAnimal;
    shotsAtTarget_ = 0;
  }

  if (!game::Global_Scripts::GameStarted) {
    releaseAim();
    if (!isActive(gui->ObjectivePanel)) {
      briefingFrames_ = 0;
    } else if (++briefingFrames_ >= kBriefingFrames) {
      tapWidget(kOkButton);
    }
    return;
  }
  hunt();
}

void AutoplayPlayer::hunt() {
  auto* rig = cachedFind(rig_);
  auto* area = cachedFind(area_);
  if (!rig || !area || !rig->m_Cam) {
    releaseAim();
    return;
  }
  const engine::Camera& camera = *rig->m_Cam;
  game::Gun* gun = game::Gun::instance.get();

  // A bullet in flight or bullet time: wait it out with the finger off the screen, unless an
  // animal is charging: then the next shot goes as soon as the bolt allows.
  const std::optional<Aim> threat = chargingAim(camera);
  if ((gun && gun->bullet && !threat) || engine::Time::timeScale() < 0.5f) {
    releaseAim();
    steadyFrames_ = 0;
    return;
  }
  if (gun && gun->gunState == game::Gun::kReady && gun->AmmoIn <= 0 && gun->Clip <= 0) {
    tapWidget(kReloadButton);
  }

  const std::optional<Aim> aim = threat ? threat : chooseAim(camera);
  // Nothing to shoot in view: the heat shows where the animals are.
  if (AutoplayThermal::wanted(camera, aim ? std::optional<vec3>(aim->point) : std::nullopt)) {
    tapWidget(AutoplayThermal::kButton);
  }
  if (!aim) {
    releaseAim();
    steadyFrames_ = 0;
    return;
  }
  if (target_.get() != aim->animal) {
    target_ = aim->animal;
    shotsAtTarget_ = 0;
  }
  trackVelocities();

  const vec3 eye = camera.transform()->position();
  float speed = 300.0f;
  if (gun && gun->bulletnum >= 0 && std::size_t(gun->bulletnum) < gun->Bullets.size()) {
    if (const engine::Ref<engine::GameObject>& bullet = gun->Bullets[std::size_t(gun->bulletnum)]) {
      if (auto* flying = bullet->getComponent<engine::ActionBullet>()) {
        speed = flying->muzzleVelocity;
      }
    }
  }
  vec3 velocity(0.0f);
  if (auto it = tracks_.find(aim->animal->id().key()); it != tracks_.end()) {
    velocity = it->second.velocity;
  }
  const vec3 point = AutoplayAim::leadPoint(eye, aim->point, velocity, speed);

  const vec2 want = AutoplayAim::lookAngles(point - eye);
  const vec2 have = AutoplayAim::lookAngles(camera.transform()->forward());
  const vec2 turn{AutoplayAim::yawDifference(have.x, want.x), want.y - have.y};
  const float error = glm::length(turn);

  const engine::Collider& zone = *aim->zone;
  const vec3 extents = zone.bounds().extents();
  const float radius = std::min({extents.x, extents.y, extents.z});
  const float distance = std::max(glm::length(aim->point - eye), 0.01f);
  const float zoneAngle = glm::degrees(std::atan(radius / distance));
  const float tolerance = std::clamp(0.35f * zoneAngle, 0.004f, 1.0f);

  const vec2 degreesPerUnit = rig->m_TurnSpeed * rig->turnScale();
  if (error > tolerance * 0.5f) {
    steer(turn * kSteerGain, degreesPerUnit, area->unitsPerScreenHeight);
  }
  maybeZoom(error);

  const bool moving = glm::length(velocity) > kMovingSpeed;
  const bool onZone = error < tolerance && (moving || zoneUnderCrosshair(camera, *aim));
  steadyFrames_ = onZone ? steadyFrames_ + 1 : 0;
  const bool ready = gun && gun->Active && gun->gunState == game::Gun::kReady && gun->AmmoIn > 0 &&
                     engine::Time::time() > gun->timefire + gun->FireRate;
  if (ready && steadyFrames_ >= kSteadyFrames && tapWidget(kFireButton)) steadyFrames_ = 0;
}

void AutoplayPlayer::countHits() {
  engine::GameObject* player = engine_.findWithTag("Player");
  auto* health = player ? player->getComponent<game::DamageCharacter>() : nullptr;
  if (!health) return;
  if (lastHealth_ && health->currentHealth < *lastHealth_) ++report_.hits;
  lastHealth_ = health->currentHealth;
}

std::optional<AutoplayPlayer::Aim> AutoplayPlayer::chargingAim(const engine::Camera& camera) const {
  // An animal running at the hunter comes first, the nearest of them.
  const vec3 eye = camera.transform()->position();
  std::optional<Aim> nearest;
  float nearestDistance = kThreatDistance;
  for (game::PrisonDogcontroller* chaser : engine_.findObjectsOfType<game::PrisonDogcontroller>()) {
    engine::GameObject* animal = chaser->gameObject();
    auto* health = animal->getComponent<game::DamageManager>();
    if (!health || health->isDead) continue;
    const float distance = glm::length(animal->transform()->position() - eye);
    if (distance >= nearestDistance) continue;
    if (std::optional<Aim> aim = bestZoneOf(*animal, camera)) {
      nearest = aim;
      nearestDistance = distance;
    }
  }
  return nearest;
}

std::optional<AutoplayPlayer::Aim> AutoplayPlayer::chooseAim(const engine::Camera& camera) const {
  std::optional<Aim> best;
  std::optional<Aim> current;
  for (game::DamageManager* health : engine_.findObjectsOfType<game::DamageManager>()) {
    if (health->isDead) continue;
    engine::GameObject* animal = health->gameObject();
    // The animal aimed at is weighed whatever the best so far; any other only against it.
    const bool aimedAt = animal == target_.get() && shotsAtTarget_ < kShotsBeforeSwitching;
    std::optional<Aim> aim = bestZoneOf(*animal, camera, aimedAt ? std::nullopt : best);
    if (!aim) continue;
    if (animal == target_.get() && shotsAtTarget_ < kShotsBeforeSwitching) current = aim;
    const bool better = !best || (aim->vital && !best->vital) ||
                        (aim->vital == best->vital && aim->angle < best->angle);
    if (better) best = aim;
  }
  // Keep to the animal being aimed at rather than swinging between two.
  return current ? current : best;
}

const std::vector<engine::Ref<engine::Collider>>& AutoplayPlayer::zonesOf(
    engine::GameObject& animal) const {
  Zones& zones = zones_[&animal];
  // A new object where a destroyed animal was is looked at afresh.
  if (zones.animal.get() != &animal) {
    zones.animal = &animal;
    zones.colliders.clear();
    for (engine::Collider* collider : animal.getComponentsInChildren<engine::Collider>(true)) {
      if (isZoneTag(collider->gameObject()->tag())) zones.colliders.emplace_back(collider);
    }
  }
  return zones.colliders;
}

std::optional<AutoplayPlayer::Aim> AutoplayPlayer::bestZoneOf(engine::GameObject& animal,
                                                              const engine::Camera& camera,
                                                              const std::optional<Aim>& bar) const {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::of(engine_);
  const vec3 eye = camera.transform()->position();
  const vec3 forward = camera.transform()->forward();
  std::optional<Aim> best;
  for (const engine::Ref<engine::Collider>& zone : zonesOf(animal)) {
    engine::Collider* collider = zone.get();
    if (!collider || collider->isTrigger() || !collider->isActiveAndEnabled()) continue;
    const vec3 point = collider->bounds().center();
    const vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    if (distance < 0.5f) continue;
    const float angle =
        glm::degrees(std::acos(std::clamp(glm::dot(forward, toPoint / distance), -1.f, 1.f)));
    // Were the zone vital it would still lose to a vital aim nearer the crosshair: no ray.
    const auto beaten = [angle](const std::optional<Aim>& other) {
      return other && other->vital && angle >= other->angle;
    };
    if (beaten(best) || beaten(bar)) continue;
    // What a bullet aimed at the zone's middle would strike first.
    const auto hit = physics.raycast(eye, toPoint, distance + 1.0f, kSightMask);
    if (!hit || !belongsTo(hit->transform(), animal)) continue;
    Aim aim;
    aim.animal = &animal;
    aim.zone = hit->collider.get();
    aim.point = point;
    aim.vital = isVitalTag(hit->gameObject()->tag());
    aim.angle = angle;
    const bool better = !best || (aim.vital && !best->vital) ||
                        (aim.vital == best->vital && aim.angle < best->angle);
    if (better) best = aim;
  }
  return best;
}

bool AutoplayPlayer::zoneUnderCrosshair(const engine::Camera& camera, const Aim& aim) const {
  const vec3 eye = camera.transform()->position();
  const auto hit = engine::PhysicsWorld::of(engine_).raycast(eye, camera.transform()->forward(),
                                                             5000.0f, kSightMask);
  if (!hit || !belongsTo(hit->transform(), *aim.animal)) return false;
  return !aim.vital || isVitalTag(hit->gameObject()->tag());
}

void AutoplayPlayer::trackVelocities() {
  if (!target_) return;
  const std::uint64_t key = target_->id().key();
  const vec3 position = target_->transform()->position();
  const double time = engine::Time::time();
  auto [it, fresh] = tracks_.try_emplace(key, Track{position, vec3(0.0f), time});
  Track& track = it->second;
  // Measured over a tenth of a second of game time, so bullet time does not blow it up.
  if (!fresh && time - track.time >= 0.1) {
    track.velocity = (position - track.position) / float(time - track.time);
    track.position = position;
    track.time = time;
  }
}

void AutoplayPlayer::steer(vec2 turn, vec2 degreesPerUnit, float unitsPerScreenHeight) {
  const vec2 screen = engine::UiSystem::screenSize();
  vec2 move = AutoplayAim::dragFor(turn, degreesPerUnit, unitsPerScreenHeight, screen.y);
  const float length = glm::length(move);
  if (length > kMaxFingerStep) move *= kMaxFingerStep / length;
  if (!gripping_) {
    grip();
    return;
  }
  const vec2 next = finger_ + move;
  if (next.x < kEdgeMargin || next.y < kEdgeMargin || next.x > screen.x - kEdgeMargin ||
      next.y > screen.y - kEdgeMargin) {
    // Out of room: lift the finger and take hold again in the middle.
    releaseAim();
    return;
  }
  engine::InputSystem::of(engine_).script().add(now(), 0.0,
                                                engine::InputEvent::pointerMove(next, kAimPointer));
  finger_ = next;
}

void AutoplayPlayer::grip() {
  auto* area = cachedFind(area_);
  if (!area) return;
  const vec2 screen = engine::UiSystem::screenSize();
  const std::array<vec2, 5> spots = {vec2(0.5f, 0.5f), vec2(0.5f, 0.35f), vec2(0.5f, 0.65f),
                                     vec2(0.35f, 0.5f), vec2(0.65f, 0.5f)};
  engine::UiSystem& ui = engine::UiSystem::of(engine_);
  for (const vec2& spot : spots) {
    const vec2 at = spot * screen;
    if (ui.handlerAt(at) != static_cast<engine::PointerHandler*>(area)) continue;
    engine::InputSystem::of(engine_).script().add(now(), 0.0,
                                                  engine::InputEvent::pointerDown(at, kAimPointer));
    finger_ = at;
    gripping_ = true;
    return;
  }
}

void AutoplayPlayer::releaseAim() {
  if (!gripping_) return;
  engine::InputSystem::of(engine_).script().add(
      now(), 0.0, engine::InputEvent::pointerUp(finger_, kAimPointer));
  gripping_ = false;
}

void AutoplayPlayer::maybeZoom(float error) {
  if (zoomTried_ || error > 3.0f) return;
  engine::GameObject* object = engine_.find(kZoomSlider);
  engine::Slider* slider = object ? object->getComponent<engine::Slider>() : nullptr;
  if (!slider || !slider->isInteractive()) {
    // The scope button brings the slider up on rifles that hide it.
    if (!lastTap_.contains(std::string(kZoomButton))) tapWidget(kZoomButton);
    return;
  }
  zoomTried_ = true;
  if (slider->maxValue() <= slider->minValue() || slider->value() >= slider->maxValue()) return;
  const auto* rect = slider->getComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Rect area = rect->screenRect();
  // The top of the track is the strongest zoom step.
  tapAt({area.x + area.width * 0.5f, area.y + area.height * 0.97f}, kZoomSlider);
}

bool AutoplayPlayer::closeAdvertisement() {
  if (!engine_.find(engine::HouseAdOverlay::kFullScreenName)) return false;
  tapWidget(engine::HouseAdOverlay::kCloseName);
  return true;
}

bool AutoplayPlayer::tapWidget(std::string_view name) {
  engine::GameObject* object = engine_.find(name);
  if (!object) return false;
  if (const auto* widget = object->getComponent<engine::Selectable>();
      widget && !widget->isInteractive()) {
    return false;
  }
  const auto* rect = object->getComponent<engine::RectTransform>();
  if (!rect) return false;
  return tapAt(centreOf(rect->screenRect()), name);
}

bool AutoplayPlayer::tapAt(vec2 position, std::string_view name) {
  const std::string key(name);
  if (auto it = lastTap_.find(key); it != lastTap_.end() && now() - it->second < kTapRepeat) {
    return false;
  }
  lastTap_[key] = now();
  engine::InputSystem::of(engine_).script().tap(now(), position);
  return true;
}

FrameTask<> AutoplayPlayer::leaveLevel(bool won) {
  // Out through the result panel, as a player would; a level stopped without its panel leaves
  // through the pause panel.
  const std::string_view button = won ? kNextButton : kHomeButton;
  // A lost level's panel says why: the player reads it before leaving (and a run that
  // takes pictures keeps it).
  if (!won && engine_.find("failedPanel")) {
    for (int frame = 0; frame < kReadFailureFrames; ++frame) co_await nextFrame();
  }
  int idle = 0;
  for (int frame = 0; frame < kLeaveFrames && idle < kIdleFrames; ++frame) {
    if (engine_.scenes().activeName() == game::SceneList::kMainMenuName &&
        !game::GamePlay_GUI_Handler::instance) {
      co_return;
    }
    if (closeAdvertisement()) {
      co_await nextFrame();
      continue;
    }
    const bool there = engine_.find(button) || (!won && engine_.find(kPauseButton));
    idle = there ? 0 : idle + 1;
    if (!tapWidget(button) && !won) tapWidget(kPauseButton);
    co_await nextFrame();
  }
  engine::Log::warning("autoplay: level {} could not be left through its panel; loading the menu",
                       report_.index);
  game::Global_Scripts::GameStarted = false;
  game::DamageManager::KilledAnimal = 0;
  engine::Time::setTimeScale(1.0f);
  engine_.scenes().load(game::SceneList::kMainMenuName);
  co_await nextFrame();
}

}  // namespace app
