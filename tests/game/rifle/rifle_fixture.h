#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "actioncam/action_bullet.h"
#include "actioncam/action_camera.h"
#include "anim/animation.h"
#include "anim/animator.h"
#include "audio/audio_source.h"
#include "audio/clip_synth.h"
#include "content/RifleBuilder.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/LevelsHandler.h"
#include "physics/box_collider.h"
#include "render/camera.h"
#include "render/radial_blur_filter.h"
#include "render/trail_renderer.h"
#include "rifle/FPSController.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/TimeManager.h"
#include "rifle/ZoneHitReceiver.h"
#include "rifle/bulletDetector.h"
#include "rifle/bulletRayHit.h"
#include "rifle/camRAy.h"
#include "rifle/camera_script.h"
#include "rifle/follow.h"
#include "scenes/GameSystems.h"
#include "scenes/UiBuilder.h"
#include "state/Global_Scripts.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "wildlife/DamageManager.h"

namespace game::testing {

// Hand-built on purpose: the gate, bolt and scope tests pin their timings to this rig's own
// tunables (0.8 s cooldown, 0.5 s bolt, five rounds, plain tones), which stay put when the
// rifles' data is tuned; PlayerRig::buildRifle itself is driven by bullettime_finish_test and
// the play scene's tests.
//
// A player rig with one rifle, built the way the play scene builds it but small: the view
// camera with the aim ray, the view controller, the weapon handler, the rifle with its clips,
// sounds, case and eight bullet templates, the follow camera, the slow-motion clock with the
// follow preset and the action camera, and the scope overlays. It owns its engine, so a
// table of cases makes a fresh rig per row. Frames are 0.02 s of real time with one 0.02 s
// physics step each at time scale 1; the level is being played.
class RifleRig {
 public:
  static constexpr double kStep = 0.02;
  static constexpr float kBoltSeconds = 0.5f;

  RifleRig() : engine(makeEngine()) {
    GameSystems::install(engine);
    engine.time().fixedDeltaTime = kStep;
    Global_Scripts::GameStarted = true;
    build();
  }
  ~RifleRig() { engine::StaticReset::resetAll(); }
  RifleRig(const RifleRig&) = delete;
  RifleRig& operator=(const RifleRig&) = delete;

  // Fires and says whether a bullet left the rifle.
  bool fire() {
    const std::size_t before = bulletsAlive();
    gun->Shoot();
    return bulletsAlive() > before;
  }

  void build() {
    engine::Engine::BuildScope scope(engine);
    UiBuilder ui(engine);
    engine::GameObject* canvas = ui.canvas("HUD", 0);
    aim = ui.image("simpleAim", canvas, UiBuilder::kCenter, {0, 0}, {8, 8}, {1, 0, 0, 1});
    scopeOverlay =
        ui.image("crossHair", canvas, UiBuilder::kCenter, {0, 0}, {720, 720}, {0, 0, 0, 1});
    scopeOverlay->gameObject()->setActive(false);
    slider =
        ui.image("ZoomSlider", canvas, UiBuilder::kBottomRight, {0, 0}, {40, 300}, {1, 1, 1, 1})
            ->gameObject()
            ->addComponent<engine::Slider>();
    slider->setWholeNumbers(true);
    slider->gameObject()->setActive(false);
    distanceLabel = ui.text("Distance", canvas, UiBuilder::kCenter, {0, -40}, {100, 30}, "", 20);
    zoneLabel = ui.text("Zone", canvas, UiBuilder::kCenter, {0, 40}, {100, 30}, "", 20);

    engine::GameObject* holder = engine.createObject("bulletDetector");
    clock = holder->addComponent<TimeManager>();
    auto* detector = holder->addComponent<bulletDetector>();
    detector->time = clock;
    detector->ActionPresets = holder->addComponent<follow>();
    engine.createObject("ActionCamera")->addComponent<engine::ActionCamera>();

    player = engine.createObject("Player");
    player->setTag("Player");
    player->setLayer(2);
    fps = player->addComponent<FPSController>();
    engine::GameObject* eye = engine.createObject("MainCamera", player->transform());
    eye->setTag("MainCamera");
    eye->transform()->setLocalPosition({0, 1.6f, 0});
    view = eye->addComponent<engine::Camera>();
    view->setFieldOfView(60.0f);
    aimRay = eye->addComponent<camRAy>();
    aimRay->simpleAim = aim;
    aimRay->showDistance = distanceLabel;
    aimRay->BodyDetectiontext = zoneLabel;
    fps->CameraView = eye->transform();

    engine::GameObject* gunView = engine.createObject("GunCamera", eye->transform());
    gunCam = gunView->addComponent<engine::Camera>();
    fps->GunView = gunCam;

    engine::GameObject* followObject = engine.createObject("FollowCamera", eye->transform());
    followCam = followObject->addComponent<engine::Camera>();
    followObject->addComponent<engine::RadialBlurFilter>()->setEnabled(false);
    followObject->addComponent<engine::AudioSource>()->setEnabled(false);
    followObject->addComponent<camera_script>()->setEnabled(false);
    followCam->setEnabled(false);

    engine::GameObject* handlerObject = engine.createObject("Weapons", eye->transform());
    handler = handlerObject->addComponent<GunHanddle>();
    handler->FPScamera = view;
    handler->mainSlider = slider;

    engine::GameObject* rifle = engine.createObject("Rifle", handlerObject->transform());
    rifle->transform()->setLocalPosition({0.2f, -0.2f, 0.4f});
    gun = rifle->addComponent<Gun>();
    RifleSpec spec;
    spec.boltSeconds = kBoltSeconds;
    RifleBuilder::buildViewModel(engine, spec, rifle->transform(), 27);
    const RifleClips clips = RifleBuilder::clips(spec);
    auto* animation = rifle->addComponent<engine::Animation>();
    for (const auto& clip : {clips.idle, clips.shoot, clips.bolt, clips.reload}) {
      animation->addClip(clip);
    }
    animation->setDefaultClip("Idle");
    sounds = rifle->addComponent<engine::AudioSource>();
    sounds->setPlayOnAwake(false);
    gun->SoundGunFire = engine::makeSine("fire", 0.2, 200.0f);
    gun->SoundBoltStart = engine::makeSine("bolt start", 0.1, 300.0f);
    gun->SoundBoltEnd = engine::makeSine("bolt end", 0.1, 320.0f);
    gun->SoundReloadStart = engine::makeSine("reload start", 0.1, 400.0f);
    gun->SoundReloadEnd = engine::makeSine("reload end", 0.1, 420.0f);
    gun->ZoomFOVLists = {30, 18, 11, 7, 5};
    gun->CooldownTime = 0.8f;
    gun->FireRate = 0.2f;
    gun->Clip = 5;
    gun->ClipSize = 5;
    gun->AmmoIn = 1;
    gun->crossHairOwnUse = scopeOverlay;
    gun->simpleAim = aim;
    gun->mainSlider = slider;
    gun->time = clock;
    gun->followCam = followCam;
    gun->gunCam = gunCam;
    slider->onValueChanged.addListener(*gun, &Gun::sliderValue);

    engine::GameObject* port = engine.createObject("ShellSpawn", rifle->transform());
    gun->ShellSpawn = port;
    gun->Shell = RifleBuilder::buildShell(engine, nullptr, 2);

    for (const char* place : {"FollowStart", "FollowTurn", "FollowEnd"}) {
      engine::GameObject* marker = engine.createObject(place, eye->transform());
      marker->transform()->setLocalPosition({-0.5f, 0.1f, -1.0f});
      if (std::string_view(place) == "FollowStart") gun->initialfollowPos = marker;
      if (std::string_view(place) == "FollowTurn") gun->followInitialPosition = marker;
      if (std::string_view(place) == "FollowEnd") gun->followCamEndPosition.emplace_back(marker);
    }

    bulletTemplate = makeBulletTemplate();
    for (int i = 0; i < 8; ++i) gun->Bullets.emplace_back(bulletTemplate);
  }

  // An inactive bullet template: the kit's bullet (disabled), the path watcher, a disabled
  // trail, two first children with animators and a "point" behind the bullet.
  engine::GameObject* makeBulletTemplate() {
    engine::GameObject* made = engine.createObject("Bullet");
    made->setLayer(2);
    auto* flight = made->addComponent<engine::ActionBullet>();
    flight->muzzleVelocity = 300.0f;
    flight->setEnabled(false);
    made->addComponent<bulletRayHit>();
    made->addComponent<engine::TrailRenderer>()->setEnabled(false);
    for (const char* name : {"Flash", "Smoke"}) {
      engine::GameObject* child = engine.createObject(name, made->transform());
      child->addComponent<engine::Animator>()->setEnabled(false);
    }
    engine.createObject("point", made->transform())
        ->transform()
        ->setLocalPosition({0.0f, 0.3f, -2.0f});
    made->setActive(false);
    return made;
  }

  // An animal with one body zone `size` wide at (0, 1.6, z) straight ahead of the view.
  engine::GameObject* animalAhead(float z, int hp = 100, const char* tag = "Body") {
    engine::GameObject* root = engine.createObject("animal");
    root->transform()->setPosition({0.0f, 1.6f, z});
    root->addComponent<DamageManager>()->hp = hp;
    engine::GameObject* zone = engine.createObject(tag, root->transform());
    zone->setTag(tag);
    zone->setLayer(10);
    zone->addComponent<engine::BoxCollider>()->setSize(engine::vec3(2.0f));
    ZoneHitReceiver::addTo(*zone, tag);
    return root;
  }
  // A rock tagged "scene" straight ahead at distance z.
  engine::GameObject* rockAhead(float z) {
    engine::GameObject* rock = engine.createObject("rock");
    rock->setTag("scene");
    rock->setLayer(9);
    rock->transform()->setPosition({0.0f, 1.6f, z});
    rock->addComponent<engine::BoxCollider>()->setSize(engine::vec3(1.0f));
    return rock;
  }
  // A level controller saying how many animals the level has (never created: no tables).
  void levelWithAnimals(int count) {
    engine::GameObject* object = engine.createObject("LevelsHandler");
    object->setActive(false);
    auto* levels = object->addComponent<LevelsHandler>();
    levels->Total_TargetCount = count;
    LevelsHandler::instance = levels;
  }

  // The in-level interface with the zoom read-out, after its first frame at time scale 1.
  GamePlay_GUI_Handler& addInterface() {
    engine::GameObject* object = engine.createObject("GameController");
    auto* gui = object->addComponent<GamePlay_GUI_Handler>();
    gui->ZoomText =
        UiBuilder(engine).text("ZoomText", object, UiBuilder::kCenter, {0, 0}, {100, 30}, "", 20);
    engine.runFrame();
    engine::Time::setTimeScale(1.0f);
    return *gui;
  }

  // Runs frames until `seconds` of real time have passed.
  void runReal(double seconds) { engine.runFrames(int(seconds / kStep + 0.5)); }
  // Runs frames until `seconds` of game time have passed (at most `limit` frames).
  void runGame(double seconds, int limit = 100000) {
    const double until = engine::Time::time() + seconds;
    for (int i = 0; i < limit && engine::Time::time() < until - 1e-9; ++i) engine.runFrame();
  }
  // Runs frames until the rifle is ready again (at most `limit` frames); false if it never is.
  bool runUntilReady(int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      engine.runFrame();
      if (gun->gunState == Gun::kReady && gun->AmmoIn > 0) return true;
    }
    return false;
  }
  // Bullet copies alive right now (the template not counted).
  std::size_t bulletsAlive() const {
    std::size_t count = 0;
    for (auto* bullet : engine.findObjectsOfType<engine::ActionBullet>()) {
      if (bullet->gameObject() != bulletTemplate.get()) ++count;
    }
    return count;
  }
  // Ejected cases alive right now.
  std::size_t shellsAlive() const {
    std::size_t count = 0;
    for (engine::GameObject* object : engine.objects()) {
      if (object->name() == "Shell(Clone)") ++count;
    }
    return count;
  }

  // Process state goes back to its start before the engine exists.
  static std::unique_ptr<engine::Clock> makeEngine() {
    engine::StaticReset::resetAll();
    return std::make_unique<engine::FixedClock>(kStep);
  }

  engine::Engine engine;
  engine::Ref<engine::GameObject> player;
  engine::Ref<FPSController> fps;
  engine::Ref<engine::Camera> view, gunCam, followCam;
  engine::Ref<camRAy> aimRay;
  engine::Ref<GunHanddle> handler;
  engine::Ref<Gun> gun;
  engine::Ref<engine::AudioSource> sounds;
  engine::Ref<TimeManager> clock;
  engine::Ref<engine::Image> aim, scopeOverlay;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> distanceLabel, zoneLabel;
  engine::Ref<engine::GameObject> bulletTemplate;
};

}  // namespace game::testing
