/*
 * Runs the rifle: its firing, scope, weapon sway and the launch of bullets. Each frame `update`
 * advances the firing cycle and then applies sensitivity and field of view, `fixedUpdate` moves
 * the model about its rest pose, and `lateUpdate` hands over to GunBulletTime. `Shoot` acts only
 * in kReady and leaves gunState at cooldown or reload when the shot or an empty clip calls for it.
 * The zoom methods only set Zooming and IndexZoom; `applyScope` turns these into the actual view.
 */
#include "rifle/Gun.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "core/engine.h"
#include "core/random.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "physics/rigidbody.h"
#include "render/camera.h"
#include "rifle/BulletLaunch.h"
#include "rifle/FPSController.h"
#include "rifle/GunBulletTime.h"
#include "rifle/GunCycle.h"
#include "rifle/TimeManager.h"
#include "rifle/follow.h"
#include "state/Global_Scripts.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

const engine::StaticReset reset{[] {
  Gun::instance = nullptr;
  Gun::camDetachChk = false;
}};

template <class T>
void showObject(const engine::Ref<T>& target, bool shown) {
  if (T* found = target.get()) found->gameObject()->setActive(shown);
}

}  // namespace

// The slider value is multiplied by five and rounded, so 2 reads 10X.
std::string Gun::zoomReadout(float sliderValue) {
  return fmt::format("{:.0f}X", double(sliderValue) * 5.0);
}

// Levels 0 to 19 take the eight templates in turn, so level 9 gives 1; later levels draw 0 to 7 at
// random. Negative levels are caught first because % would keep their sign.
int Gun::bulletTemplateFor(int levelIndex) {
  if (levelIndex < 0) return 0;
  if (levelIndex < 20) return levelIndex % 8;
  return engine::Random::range(0, 8);
}

void Gun::onCreate() {
  engine::Transform* model = transform();
  // The rest pose must be read before the model is lowered, since the bob and SetActive both
  // measure from it.
  rotationTemp = model->localRotation();
  positionTemp = model->localPosition();
  // The model starts a unit low; the bob lifts it into place.
  model->setLocalPosition(positionTemp - kWorldUp);
  GunBulletTime::placeFollowCamera(*this);
}

void Gun::onStart() {
  bulletnum = bulletTemplateFor(levelIndex);
  instance = this;
  if (auto* animation = getComponent<engine::Animation>()) animation->setAnimateOffScreen(true);
  FPSmotor = transform()->root()->gameObject()->getComponentInChildren<FPSController>();
  Zooming = false;
  audiosource = getComponent<engine::AudioSource>();
  // This is the unscoped field of view that applyScope and SetActive return to, so it is read
  // before any zoom changes it.
  if (NormalCamera) fovTemp = NormalCamera->fieldOfView();
  if (AmmoIn >= 2) AmmoIn = 1;
  GunBulletTime::listenForBulletEnds();
}

void Gun::update() {
  // Only while the level is played: the briefing, the pause and the level's end set their
  // own time scales, which this restore would otherwise undo a frame later.
  if (Global_Scripts::GameStarted && !bullet && engine::Time::timeScale() != 1.0f && time) {
    time->DoSlowotion(1.0f, 1.0f);
  }
  // Zoom, ZoomToggle and SetActive can close the scope without touching the slider, so it is
  // brought back to 0 here.
  if (!Zooming && mainSlider) mainSlider->setValue(0.0f);
  if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) {
    FPSmotor->HideGun(!Zooming);
  }
  if (!getComponent<engine::Animation>() || !Active) return;

  GunCycle::advance(*this);
  if (FPSmotor) {
    if (FPSController* view = FPSController::instance.get()) showObject(view->GunView, !Zooming);
    const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->sensitivityXMult = sensitivity;
    FPSmotor->sensitivityYMult = sensitivity;
    FPSmotor->Noise = Zooming;
  }
  applyScope();
  // The pitch drops with slow motion but stops at half: a time scale of 0.1 still plays at 0.5.
  if (audiosource) audiosource->setPitch(std::max(engine::Time::timeScale(), 0.5f));
}

void Gun::applyScope() {
  engine::Camera* camera = NormalCamera.get();
  if (!camera) return;
  if (Zooming) {
    if (ZoomFOVLists.empty()) return;
    // The slider's range keeps the step inside the list; a scene that lets it out still
    // reads the nearest step.
    const int step = std::clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1);
    const float target = ZoomFOVLists[std::size_t(step)];
    // Sensitivity shrinks with the field of view: a target of 20 and a MouseSensitive of 5 give
    // 1.6. `update` reads it before calling this method, so a new step takes effect one frame
    // later.
    MouseSensitiveZoom = target * MouseSensitive * 0.16f / 10.0f;
    // Closes a tenth of the gap per call: from 60 toward 20 the view goes to 56, then 52.4.
    camera->setFieldOfView(camera->fieldOfView() + (target - camera->fieldOfView()) / 10.0f);
  } else {
    camera->setFieldOfView(camera->fieldOfView() + (fovTemp - camera->fieldOfView()) / 10.0f);
  }
}

void Gun::fixedUpdate() {
  if (!FPSmotor || !Active) return;
  // Half the mover's speed picks the bob: 5 m/s gives 2.5 and the quick one, 3 m/s gives 1.5 and
  // the middle one.
  const float speed = std::clamp(0.5f * glm::length(FPSmotor->moverVelocity()), 0.0f, 10.0f);
  float amplitude = 0.1f;
  float frequency = 1.0f;
  if (speed > 2.0f) {
    amplitude = 0.2f;
    frequency = 1.4f;
  } else if (speed < 1.0f) {
    amplitude = 0.05f;
    // With frequency 0 the sine stays 0 and the cosine 1, so the target is a fixed point 0.015
    // above the rest position.
    frequency = 0.0f;
  }
  const float t = float(engine::Time::time());
  const engine::vec3 target =
      positionTemp + engine::vec3(std::sin(frequency * t * 5.0f) * 0.2f * amplitude,
                                  std::cos(frequency * t * 10.0f) * 0.3f * amplitude, 0.0f);
  const float step = engine::Time::fixedDeltaTime();
  engine::Transform* model = transform();
  model->setLocalPosition(
      glm::mix(model->localPosition(), target, std::clamp(step * 4.0f, 0.0f, 1.0f)));

  const engine::vec3 rest = engine::quatToEuler(rotationTemp);
  // The model leans with the last look change and rolls up to 7 degrees, as direction.x stays
  // within -1 to 1.
  const engine::quat turned =
      engine::eulerToQuat({rest.x + FPSmotor->rotationDif.x, rest.y + FPSmotor->rotationDif.y,
                           rest.z + 7.0f * FPSmotor->direction.x});
  model->setLocalRotation(engine::lerpRotation(model->localRotation(), turned, step * 3.0f));
}

void Gun::lateUpdate() {
  GunBulletTime::frameEnd(*this);
}

void Gun::Zoom() {
  Zooming = !Zooming;
  showScopeOverlays(Zooming);
}

void Gun::showScopeOverlays(bool zoomed) {
  showObject(mainSlider, zoomed);
  showObject(crossHairOwnUse, zoomed);
  showObject(simpleAim, !zoomed);
}

// Steps through the zoom list and then out: with three entries, calls from rest give step 1, step
// 2, then scope off at index 0. An empty list goes straight to off.
void Gun::ZoomToggle() {
  Zooming = true;
  if (IndexZoom < int(ZoomFOVLists.size()) - 1) {
    ++IndexZoom;
  } else {
    Zooming = false;
    IndexZoom = 0;
  }
}

void Gun::ZoomDelta(int plus) {
  if (!Active || ZoomFOVLists.empty()) return;
  const int last = int(ZoomFOVLists.size()) - 1;
  // Zero counts as a step down, and the ends hold instead of wrapping round as in ZoomToggle.
  IndexZoom = std::clamp(plus > 0 ? IndexZoom + 1 : IndexZoom - 1, 0, last);
}

void Gun::Reload() {
  // A cooldown or a reload already under way is not restarted.
  if (gunState != kReady) return;
  AmmoIn = 0;
  Clip = 0;
  gunState = kReloadStart;
}

void Gun::OffsetAdjust(engine::vec2 adj) {
  Offset += adj;
}

void Gun::sliderValue() {
  if (!mainSlider) return;
  const float value = mainSlider->value();
  if (IndexZoom <= int(ZoomFOVLists.size()) - 1) IndexZoom = int(value);
  // A value of 0 leaves Zooming as it is, so the reset in `update` cannot open the scope.
  if (value > 0.0f) {
    Zooming = true;
    showObject(simpleAim, false);
  }
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  if (gui && gui->ZoomText) gui->ZoomText->setText(zoomReadout(value));
}

void Gun::SetActive(bool active) {
  Active = active;
  gameObject()->setActive(active);
  Zooming = false;
  IndexZoom = 0;
  // A rifle that was never active has no rest pose yet; it takes it when it is created.
  if (isCreated()) transform()->setLocalPosition(positionTemp - kWorldUp);
  // The view snaps back here because an inactive rifle gets no updates in which applyScope could
  // ease it.
  if (NormalCamera) NormalCamera->setFieldOfView(fovTemp);
}

void Gun::Shoot() {
  // FireRate is the least time in seconds between shots, measured from timefire.
  if (!Active || engine::Time::time() <= timefire + double(FireRate) || gunState != kReady) return;
  if (AmmoIn > 0) {
    if (FPSmotor) FPSmotor->stunY = KickPower;
    playSound(SoundGunFire);
    for (int i = 0; i < BulletNum; ++i) launchBullet();
    boltout = false;
    if (auto* animation = getComponent<engine::Animation>()) {
      animation->stop();
      animation->play(ShootPose, engine::PlayMode::StopAll);
    }
    timefire = cooldowntime = engine::Time::time();
    // A semi-automatic rifle chambers the next round at once, so Clip 5 becomes 4 with AmmoIn 1.
    // Otherwise the chamber is emptied and the state moves to cooldown.
    if (SemiAuto) {
      ejectShell();
      if (Clip <= 0) {
        gunState = kReloadStart;
      } else {
        AmmoIn = 1;
        --Clip;
      }
    } else {
      gunState = kCooldown;
      --AmmoIn;
    }
  }
  // Comes after the branches so that an empty clip replaces the cooldown just set with a reload.
  // It also starts one when the trigger is pulled with nothing chambered.
  if (Clip <= 0) gunState = kReloadStart;
}

void Gun::launchBullet() {
  if (bulletnum < 0 || std::size_t(bulletnum) >= Bullets.size()) return;
  engine::GameObject* original = Bullets[std::size_t(bulletnum)].get();
  if (!original) return;
  // Called before follow::followChk is read below, so that the branch acts on the decision for
  // this shot.
  GunBulletTime::decideFollow(*this);
  engine::Camera* camera = NormalCamera.get();
  if (!camera) return;
  engine::Transform* view = camera->transform();
  engine::GameObject* copy =
      engine::instantiate(*original, BulletLaunch::spawnPoint(*camera), view->rotation());
  // Set before the cameras switch or bulletOn runs, as bulletOn finds its target here. While it is
  // held, `update` leaves the time scale alone.
  bullet = copy;
  AttemptRecord::shotFired();
  const engine::vec3 heading = BulletLaunch::direction(view->forward(), Offset, Spread);
  // Turns the copy to face its spread heading, since it was created facing straight along the
  // view.
  copy->transform()->setRotation(engine::lookRotation(heading, view->up()));
  if (!follow::followChk) {
    invoke("bulletOn", 0.01, [this] { bulletOn(); });
  } else {
    GunBulletTime::switchCameras(*this);
  }
}

void Gun::bulletOn() {
  GunBulletTime::enableBullet(bullet.get());
}

void Gun::CamReset() {
  GunBulletTime::reset(*this);
}

void Gun::ejectShell() {
  engine::GameObject* original = Shell.get();
  engine::GameObject* spawn = ShellSpawn.get();
  if (!original || !spawn) return;
  engine::Transform* at = spawn->transform();
  engine::GameObject* shell = engine::instantiate(*original, at->position(), at->rotation());
  if (auto* body = shell->getComponent<engine::Rigidbody>()) {
    // Throws the case to the spawn point's right, and the random torque makes each one tumble
    // differently.
    body->addForce(2.0f * at->right());
    body->addTorque(engine::quatToEuler(engine::Random::rotation()) * 10.0f);
  }
  // Removing the case after five seconds keeps spent shells from piling up.
  engine::destroy(shell, 5.0);
}

void Gun::playSound(const engine::AudioClipPtr& clip) {
  // A missing clip or a disabled source just means silence, so callers need no check.
  if (clip && audiosource && audiosource->isActiveAndEnabled()) audiosource->playOneShot(clip);
}

}  // namespace game
