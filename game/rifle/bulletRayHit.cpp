/*
 * Casts ever shorter rays ahead of a followed bullet and acts on what they meet. fixedUpdate runs
 * the three stages in order, and a stage opens the next by setting a flag that nothing here
 * clears. All of them depend on follow::followChk, which this code only lowers, so the follow has
 * to be turned on elsewhere.
 */
#include "rifle/bulletRayHit.h"

#include <array>
#include <string_view>

#include "actioncam/action_bullet.h"
#include "actioncam/hit_receiver.h"
#include "core/game_object.h"
#include "core/statics.h"
#include "core/transform.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "physics/physics_world.h"
#include "rifle/Gun.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"
#include "state/Layers.h"

namespace game {

namespace {

const engine::StaticReset resetCallout{[] { bulletRayHit::Bullet_hitted = false; }};

constexpr float kPathLength = 2000.0f;
constexpr float kRunningLength = 30.0f;
constexpr float kImpactLength = 1.0f;
constexpr float kSlowLength = 10.0f;
constexpr std::uint32_t kWatchedLayers = engine::allLayersExcept(Layers::kIgnoreRays);

struct ZoneCallout {
  std::string_view tag;
  void (GamePlay_GUI_Handler::*score)();
};

// Tested in this order.
constexpr std::array<ZoneCallout, 5> kZoneCallouts{{
    {"Head", &GamePlay_GUI_Handler::HeadShotScore},
    {"Brain", &GamePlay_GUI_Handler::BrainShotScore},
    {"Heart", &GamePlay_GUI_Handler::HeartShotScore},
    {"Lungs", &GamePlay_GUI_Handler::LungsShotScore},
    {"Body", &GamePlay_GUI_Handler::BodyShotScore},
}};

bool hasReceiver(const engine::RaycastHit& hit) {
  engine::GameObject* object = hit.gameObject();
  return object && object->getComponent<engine::HitReceiver>();
}

// Something that is not an animal blocks the path close ahead: let the bullet fly on alone.
void abandonFollow() {
  Gun::camDetachChk = true;
  follow::followChk = false;
}

}  // namespace

std::optional<engine::RaycastHit> bulletRayHit::castAhead(float length) const {
  return engine::PhysicsWorld::of(gameObject()->engine())
      .raycast(transform()->position(), transform()->forward(), length, kWatchedLayers);
}

void bulletRayHit::onStart() {
  Gun::camDetachChk = false;
}

void bulletRayHit::fixedUpdate() {
  if (!follow::followChk) return;
  if (!firstDetecte) FirstDetected();
  // Tested again because the stage just run may have dropped the follow or found nothing. When
  // each stage passes at once, a single step goes through all three.
  if (!follow::followChk || !firstDetecte) return;
  // Runs on every step, even after runningDetect is set, so an obstacle that comes within 30 units
  // later still ends the follow.
  RunningDetected();
  if (!follow::followChk || !runningDetect) return;
  HittingDetect();
}

void bulletRayHit::FirstDetected() {
  auto hit = castAhead(kPathLength);
  if (!hit) return;
  if (hasReceiver(*hit)) {
    firstDetecte = true;
  } else {
    // Only the flag drops here; unlike abandonFollow, this leaves Gun::camDetachChk as it is.
    follow::followChk = false;
  }
}

void bulletRayHit::RunningDetected() {
  auto hit = castAhead(kRunningLength);
  if (!hit) return;
  if (hasReceiver(*hit)) {
    runningDetect = true;
  } else {
    abandonFollow();
  }
}

void bulletRayHit::HittingDetect() {
  if (castAhead(kImpactLength)) {
    auto hits = engine::PhysicsWorld::of(gameObject()->engine())
                    .raycastAll(transform()->position(), transform()->forward(), kPathLength,
                                kWatchedLayers);
    // The zone is the last entry of the full-length cast, not the collider the 1-unit ray met. If
    // its tag is not in the table, Bullet_hitted stays false and a later step may try again.
    engine::GameObject* zone = hits.empty() ? nullptr : hits.back().gameObject();
    if (zone && !Bullet_hitted) {
      for (const ZoneCallout& callout : kZoneCallouts) {
        if (!zone->compareTag(callout.tag)) continue;
        if (GamePlay_GUI_Handler* interface = GamePlay_GUI_Handler::instance.get()) {
          (interface->*callout.score)();
        }
        // Set even when there is no interface to show the callout, so the cycle's one report is
        // used up either way.
        Bullet_hitted = true;
        break;
      }
    }
  }
  auto near = castAhead(kSlowLength);
  if (!near) return;
  if (hasReceiver(*near)) {
    // Repeated on each step within range, which keeps pulling the scale back to 0.015. When the
    // clock applies it, the physics step becomes 0.015 x 0.02 = 0.0003 s, so a bullet at 300 units
    // per second moves 0.09 units per step and the 1-unit ray above gets several chances to fire.
    bulletDetector* holder = bulletDetector::instance.get();
    if (TimeManager* clock = holder ? holder->time.get() : nullptr)
      clock->DoSlowotion(0.015f, 400.0f);
    hitTarget = true;
  } else {
    abandonFollow();
  }
}

}  // namespace game
