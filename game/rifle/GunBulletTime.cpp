/*
 * A shot's follow flag steers everything here: once it is set and the bullet exists, the view
 * passes from the scope camera to the follow camera, time slows and a timed sequence releases the
 * bullet. From then on the frame-end step keeps the camera with the bullet, using a pose stored on
 * the rifle in the bullet's own space. The follow decision has to come before the camera switch,
 * and the bullet must already be assigned to the rifle by then. When a bullet is destroyed, a
 * listener resets the rifle and clears the flag, and the next frame end gives the view back to the
 * scope.
 */
#include "rifle/GunBulletTime.h"

#include "actioncam/action_bullet.h"
#include "actioncam/action_camera.h"
#include "anim/animator.h"
#include "audio/audio_source.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "level/LevelsHandler.h"
#include "menus/Guns_Selection.h"
#include "render/camera.h"
#include "render/particle_system.h"
#include "render/radial_blur_filter.h"
#include "render/trail_renderer.h"
#include "rifle/Gun.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/camRAy.h"
#include "rifle/camera_script.h"
#include "rifle/follow.h"
#include "state/Global_Scripts.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "wildlife/DamageManager.h"

namespace game {

namespace {

// The rifle index whose firing animation plays before the follow camera turns on.
constexpr int kAnimatedRifle = 4;
// Where the follow camera waits on the scope camera between bullet-time shots.
constexpr engine::vec3 kRestPosition{-0.545f, 0.06999969f, -0.982f};
constexpr engine::vec3 kRestEuler{0.0f, 27.055f, 0.0f};

bool listening = false;
// Puts the flag back to false, so the next call of `listenForBulletEnds` registers its listener
// again.
const engine::StaticReset resetListening{[] { listening = false; }};

void setActive(const engine::Ref<engine::GameObject>& target, bool active) {
  if (engine::GameObject* found = target.get()) found->setActive(active);
}

// Switches the whole game object that carries the component, so whatever else sits on it goes with
// it; an empty reference is skipped.
template <class T>
void showObject(const engine::Ref<T>& target, bool shown) {
  if (T* found = target.get()) found->gameObject()->setActive(shown);
}

// Touches only the camera component; its object stays active and can still be moved while the
// camera is off.
void setCameraEnabled(const engine::Ref<engine::Camera>& camera, bool enabled) {
  if (engine::Camera* found = camera.get()) found->setEnabled(enabled);
}

void enableChildAnimator(engine::GameObject& bullet, std::size_t child) {
  engine::Transform* at = bullet.transform();
  // A bullet template with fewer children is accepted: an index past the last child does nothing.
  if (child >= at->childCount()) return;
  if (auto* animator = at->child(child)->gameObject()->getComponent<engine::Animator>()) {
    animator->setEnabled(true);
  }
}

// The follow camera looks the way the bullet flies, not at the bullet: riding just behind,
// above and beside it, the round stays in the lower third of the picture with its trail,
// and the animal ahead fills the middle as the bullet closes on it.
void lookAlongPath(engine::Transform& view, engine::GameObject& bullet) {
  const engine::Transform* carrier = bullet.transform();
  const engine::vec3 ahead = carrier->forward();
  // A squared length below 1e-8 is a length below 0.0001, too short to give a direction, so the
  // view turns to the bullet itself.
  if (glm::dot(ahead, ahead) < 1e-8f) {
    view.lookAt(carrier->position());
    return;
  }
  // The target is the camera's own position plus the flight direction, so the view stays parallel
  // to the path however far to the side the camera sits.
  view.lookAt(view.position() + ahead);
}

void hideChild(engine::GameObject& bullet, std::size_t child) {
  engine::Transform* at = bullet.transform();
  if (child < at->childCount()) at->child(child)->gameObject()->setActive(false);
}

}  // namespace

void GunBulletTime::placeFollowCamera(Gun& gun) {
  engine::Camera* camera = gun.followCam.get();
  engine::GameObject* place = gun.initialfollowPos.get();
  if (!camera || !place) return;
  camera->transform()->setPositionAndRotation(place->transform()->position(),
                                              place->transform()->rotation());
}

void GunBulletTime::listenForBulletEnds() {
  if (listening) return;
  listening = true;
  // The listener looks the rifle up when a bullet ends instead of capturing one, so it serves
  // whichever rifle is the instance at that moment. The follow flag is cleared even without a
  // rifle.
  engine::ActionBullet::addDestroyListener([](engine::ActionBullet&) {
    if (Gun* rifle = Gun::instance.get()) rifle->CamReset();
    follow::followChk = false;
  });
}

bool GunBulletTime::markIsGreen(const Gun& gun) {
  const engine::Image* mark = gun.simpleAim.get();
  // The colours must match exactly, so the mark has to carry this very constant; a rifle without a
  // mark counts as not aimed at an animal.
  return mark && mark->color == camRAy::kOnAnimal;
}

void GunBulletTime::decideFollow(Gun& gun) {
  const LevelsHandler* levels = LevelsHandler::instance.get();
  // Written on each call, so a false result also clears the flag of an earlier shot. With 3
  // targets the shot is followed only when 2 are already killed and the mark is green.
  follow::followChk =
      markIsGreen(gun) && levels && DamageManager::KilledAnimal == levels->Total_TargetCount - 1;
  engine::Camera* camera = gun.followCam.get();
  engine::GameObject* place = gun.initialfollowPos.get();
  if (camera && place) camera->transform()->setPosition(place->transform()->position());
}

void GunBulletTime::switchCameras(Gun& gun) {
  if (!follow::followChk || !gun.bullet) return;
  // The shot is followed from its firing, so the cap on its slow motion counts from now,
  // even if nothing on its path is ever recorded.
  if (auto* flight = gun.bullet->getComponent<engine::ActionBullet>()) {
    if (auto* director = engine::ActionCamera::find(gun.gameObject()->engine())) {
      director->followShot(*flight);
    }
  }
  engine::Camera* followCamera = gun.followCam.get();
  if (followCamera) {
    if (engine::GameObject* turn = gun.followInitialPosition.get()) {
      followCamera->transform()->setRotation(turn->transform()->rotation());
    }
    followCamera->setEnabled(true);
  }
  if (engine::ParticleSystem* glow = gun.fireGlow.get()) glow->play();

  engine::Camera* scope = gun.NormalCamera.get();
  // An enabled scope camera means the switch has not happened yet. If it is already off, stopping
  // here keeps a second slow motion and a second `GunParts` from starting.
  if (!scope || !scope->enabled()) return;
  scope->setEnabled(false);
  setCameraEnabled(gun.gunCam, false);
  setActive(gun.firstGun, true);
  for (const auto& part : gun.gunHideParts) setActive(part, false);
  if (LevelsHandler* levels = LevelsHandler::instance.get()) {
    if (engine::GameObject* thermal = levels->AnimalCamera.get()) {
      if (auto* camera = thermal->getComponent<engine::Camera>()) camera->setEnabled(false);
    }
  }
  // This pose replaces the rotation given above. It must be set before the sequence starts,
  // because `startRide` takes the riding offset from where the camera stands.
  if (followCamera && !gun.followCamEndPosition.empty()) {
    if (engine::GameObject* start = gun.followCamEndPosition.front().get()) {
      followCamera->transform()->setPositionAndRotation(start->transform()->position(),
                                                        start->transform()->rotation());
    }
  }
  if (TimeManager* clock = gun.time.get()) clock->DoSlowotion(0.004f, 300.0f);
  showObject(gun.crossHairOwnUse, false);
  showObject(gun.mainSlider, false);
  showObject(gun.simpleAim, false);
  gun.startSequence(GunParts(gun));
}

// The bullet can be destroyed during any wait, so it is fetched from its reference again after
// each one and the steps that need it are skipped when it is gone.
engine::Sequence GunBulletTime::GunParts(Gun& gun) {
  if (GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get()) {
    setActive(gui->ArrowsPanel, false);
  }
  // Read once and kept across the waits, so both tests below agree and the bullet is released in
  // one branch only: right after the firing animation for the animated rifle, a little later for
  // the others.
  const bool animatedRifle = Guns_Selection::heldRifle() == kAnimatedRifle;
  if (animatedRifle) {
    setActive(gun.gunAnim, true);
    setCameraEnabled(gun.followCam, false);
    co_await engine::waitSeconds(0.0315);
    setActive(gun.gunAnim, false);
    setCameraEnabled(gun.followCam, true);
    enableBullet(gun.bullet.get());
  }

  if (engine::GameObject* sound = gun.sniperSound.get()) {
    // A followed shot leaves this source at pitch 2 further down, so the pitch is put back before
    // the object is switched on.
    if (auto* source = sound->getComponent<engine::AudioSource>()) source->setPitch(1.0f);
    sound->setActive(true);
  }
  if (engine::GameObject* flying = gun.bullet.get()) startRide(gun, *flying);
  co_await engine::waitSeconds(0.01);

  // From the next frame end the camera also creeps towards the bullet, on top of the ride begun
  // above.
  gun.test1 = true;
  co_await engine::waitSeconds(0.002);

  if (!animatedRifle) {
    if (engine::GameObject* flying = gun.bullet.get()) {
      enableBullet(flying);
      enableChildAnimator(*flying, 0);
    }
  }
  co_await engine::waitSeconds(0.008);

  gun.test1 = true;
  if (engine::GameObject* flying = gun.bullet.get()) enableChildAnimator(*flying, 1);
  co_await engine::waitSeconds(0.008);

  if (engine::GameObject* flying = gun.bullet.get()) {
    hideChild(*flying, 0);
    hideChild(*flying, 1);
    if (auto* trail = flying->getComponent<engine::TrailRenderer>()) trail->setEnabled(true);
  }
  if (engine::GameObject* sound = gun.sniperSound.get()) {
    if (auto* source = sound->getComponent<engine::AudioSource>()) {
      source->setPitch(2.0f);
      if (gun.SoundGunFire && source->isActiveAndEnabled()) {
        source->playOneShot(gun.SoundGunFire, 0.2f);
      }
    }
  }
  if (engine::Camera* camera = gun.followCam.get()) {
    if (auto* blur = camera->getComponent<engine::RadialBlurFilter>()) blur->setEnabled(true);
    if (auto* source = camera->getComponent<engine::AudioSource>()) source->setEnabled(true);
  }
  co_await engine::waitSeconds(0.01);

  // A long shot flies a little faster so that it does not crawl all the way.
  if (camRAy::distance > 25.0f) {
    if (bulletDetector* holder = bulletDetector::instance.get())
      holder->slowMotionNow(0.15f, 100.0f);
    co_await engine::waitSeconds(0.01);
    // Stops the creep, so on a long shot the camera keeps the offset it has reached; at a distance
    // of 25 or less it goes on closing in.
    gun.test1 = false;
  }

  // Takes back what `switchCameras` did to the glow, the shown rifle model and the hidden parts.
  if (engine::ParticleSystem* glow = gun.fireGlow.get()) glow->stop();
  setActive(gun.firstGun, false);
  for (const auto& part : gun.gunHideParts) setActive(part, true);
}

void GunBulletTime::enableBullet(engine::GameObject* bullet) {
  if (!bullet) return;
  if (auto* flight = bullet->getComponent<engine::ActionBullet>()) flight->setEnabled(true);
}

void GunBulletTime::startRide(Gun& gun, engine::GameObject& bullet) {
  engine::Camera* camera = gun.followCam.get();
  if (!camera) return;
  engine::Transform* view = camera->transform();
  // Detached with its world pose kept, so the scope camera no longer carries it along.
  view->setParent(nullptr, true);
  lookAlongPath(*view, bullet);
  // The muzzle's flash and smoke belong to the rifle's view: beside the riding camera they
  // would fill the first seconds of the ride with a flat blob instead of the round.
  hideChild(bullet, 0);
  hideChild(bullet, 1);
  gun.followRiding_ = true;
  // Position and rotation are stored relative to the bullet, after the view has been turned along
  // the path. `keepRide` applies the exact inverse, so the bullet's pose times the stored one
  // gives back the camera's pose.
  gun.ridePosition_ = bullet.transform()->inverseTransformPoint(view->position());
  gun.rideRotation_ = glm::inverse(bullet.transform()->rotation()) * view->rotation();
}

void GunBulletTime::keepRide(Gun& gun, engine::GameObject& bullet) {
  engine::Camera* camera = gun.followCam.get();
  if (!camera) return;
  engine::Transform* carrier = bullet.transform();
  camera->transform()->setPositionAndRotation(carrier->transformPoint(gun.ridePosition_),
                                              carrier->rotation() * gun.rideRotation_);
}

void GunBulletTime::frameEnd(Gun& gun) {
  engine::GameObject* flying = gun.bullet.get();
  engine::Camera* followCamera = gun.followCam.get();
  // Clearing the ride here is what lets the later ride blocks use both pointers without testing
  // them again.
  if (!flying || !followCamera) gun.followRiding_ = false;
  if (gun.followRiding_) keepRide(gun, *flying);

  if (gun.test1 && flying && followCamera) {
    engine::Transform* view = followCamera->transform();
    engine::Transform* point = flying->transform()->find("point");
    const engine::vec3 goal = point ? point->position() : flying->transform()->position();
    // Closes 0.4 percent of the remaining gap per frame, whatever the frame's length: a gap of 10
    // becomes 9.96, and about two thirds of it is left after 100 frames.
    view->setPosition(view->position() + (goal - view->position()) * 0.004f);
    lookAlongPath(*view, *flying);
  }
  // Stores the pose the chase has just changed; otherwise the next `keepRide` would put the camera
  // back to the old offset and undo the creep.
  if (gun.followRiding_) {
    engine::Transform* carrier = flying->transform();
    engine::Transform* view = followCamera->transform();
    gun.ridePosition_ = carrier->inverseTransformPoint(view->position());
    gun.rideRotation_ = glm::inverse(carrier->rotation()) * view->rotation();
  }
  if (flying && Gun::camDetachChk) {
    gun.followRiding_ = false;
    if (followCamera) followCamera->transform()->setParent(nullptr, true);
    Gun::camDetachChk = false;
  }

  // The scope stays off only while the shot is followed and its bullet exists; when either ends,
  // the view goes back.
  if (follow::followChk && flying) return;
  engine::Camera* scope = gun.NormalCamera.get();
  if (scope && !scope->enabled()) {
    scope->setEnabled(true);
    setCameraEnabled(gun.gunCam, true);
    // The scope comes back whole, however the followed shot ended: its zoom slider and dial,
    // its crosshair, or the plain aim when it is not zoomed.
    gun.showScopeOverlays(gun.Zooming);
    // The followed shot switched the animal camera off; a thermal use still running shows
    // again with the scope's view.
    if (LevelsHandler* levels = LevelsHandler::instance.get()) levels->Infrared();
  }
  if (followCamera) followCamera->setEnabled(false);
}

void GunBulletTime::reset(Gun& gun) {
  bulletRayHit::Bullet_hitted = false;
  GamePlay_GUI_Handler::lungShot = GamePlay_GUI_Handler::heartShot = true;
  GamePlay_GUI_Handler::brainShot = GamePlay_GUI_Handler::bodyShot = true;
  GamePlay_GUI_Handler::HeadShot = true;
  AttemptRecord::reopenZones();

  // Normal speed for the shot's end, asked of the slow-motion clock: behind a panel (success,
  // failure, pause) the clock keeps the panel's scale.
  TimeManager* clock = gun.time.get();
  // Whether bullet time is running is asked before `EndBulletTime` is called. Without a clock the
  // engine's time scale is set directly, and only once the game has started.
  if (clock) {
    if (Global_Scripts::GameStarted || clock->inBulletTime()) clock->resumeNormalSpeed();
    clock->EndBulletTime();
  } else if (Global_Scripts::GameStarted) {
    engine::Time::setTimeScale(1.0f);
  }

  // The ride ends before the camera is placed; while the bullet still exists, the next frame end
  // would otherwise pull the camera back to it.
  gun.followRiding_ = false;
  if (engine::Camera* followCamera = gun.followCam.get()) {
    engine::Transform* view = followCamera->transform();
    // Parented first because the rest pose below is local to the scope camera; the world pose kept
    // by this call is overwritten at once.
    if (engine::Camera* scope = gun.NormalCamera.get()) view->setParent(scope->transform(), true);
    if (auto* smooth = followCamera->getComponent<camera_script>()) smooth->setEnabled(false);
    view->setLocalPosition(kRestPosition);
    view->setLocalEulerAngles(kRestEuler);
  }

  showObject(gun.simpleAim, true);
  if (gun.Zooming) {
    showObject(gun.crossHairOwnUse, true);
    showObject(gun.mainSlider, true);
    showObject(gun.simpleAim, false);
  }
}

}  // namespace game
