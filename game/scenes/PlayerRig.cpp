#include "scenes/PlayerRig.h"

#include <memory>
#include <string>
#include <tuple>

#include "actioncam/action_bullet.h"
#include "actioncam/action_camera.h"
#include "anim/animation.h"
#include "anim/animator.h"
#include "anim/animator_controller.h"
#include "audio/audio_source.h"
#include "audio/clip_synth.h"
#include "content/MeshShapes.h"
#include "content/RifleBuilder.h"
#include "content/SoundBank.h"
#include "core/log.h"
#include "hud/BulletTimeHud.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/ShapeLayout.h"
#include "physics/character_controller.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/radial_blur_filter.h"
#include "render/trail_renderer.h"
#include "rifle/BulletScript.h"
#include "rifle/BulletTimeHurry.h"
#include "rifle/FPSController.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/RifleData.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/bulletRayHit.h"
#include "rifle/camRAy.h"
#include "rifle/camera_script.h"
#include "rifle/follow.h"
#include "scenes/UiBuilder.h"
#include "state/Layers.h"
#include "ui/slider.h"

namespace game {

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::vec3;

// Where the first-person rifle sits in front of the view.
constexpr vec3 kRiflePlace{0.16f, -0.17f, 0.42f};
// The follow camera's rest place on the view camera between bullet-time shots.
constexpr vec3 kFollowRest{-0.545f, 0.06999969f, -0.982f};
constexpr vec3 kFollowRestEuler{0.0f, 27.055f, 0.0f};
// The third-person rifle at the shoulder, and where the follow camera first looks at it.
constexpr vec3 kShoulder{0.22f, 1.45f, 0.25f};
constexpr vec3 kFollowStart{-0.9f, 1.6f, 1.4f};
// The follow camera rides this far behind and above the bullet (the bullet's own space), on
// the vertical plane of its path: with its narrow view the round shows low in the middle of
// the picture, straight under the animal it flies at, which grows large before the strike.
constexpr vec3 kRideOffset{0.0f, 0.075f, -0.32f};
constexpr float kFollowFieldOfView = 40.0f;
// The round: larger than life, so that it reads at the distance the camera rides: a brass
// body with a pointed copper nose.
constexpr vec3 kRoundRadii{0.008f, 0.008f, 0.024f};
constexpr float kNoseLength = 0.045f;
constexpr engine::Color kBrass{1.0f, 0.78f, 0.35f, 1.0f};
constexpr engine::Color kCopper{0.85f, 0.45f, 0.22f, 1.0f};

// The rifle's sounds, from the game's sound bank; the bullet's wind is its own soft hiss.
struct Sounds {
  const SoundBank& bank = SoundBank::get();
  engine::AudioClipPtr shot = bank.clip("rifle_shot");
  engine::AudioClipPtr boltStart = bank.clip("bolt");
  engine::AudioClipPtr boltEnd = bank.clip("bolt");
  engine::AudioClipPtr reloadStart = bank.clip("reload");
  engine::AudioClipPtr reloadEnd = bank.clip("reload");
  engine::AudioClipPtr wind = engine::makeNoise("bullet wind", 2.0, 11, 0.25f);
};
std::shared_ptr<engine::Material> flatMaterial(engine::Color color) {
  auto made = std::make_shared<engine::Material>("Unlit");
  made->setName("rifle effect");
  made->setColor(color);
  return made;
}

GameObject* meshObject(Engine& engine, const std::string& name, Transform* parent, int layer,
                       std::shared_ptr<engine::Mesh> mesh, engine::Color color) {
  GameObject* object = engine.createObject(name, parent);
  object->setLayer(layer);
  auto* renderer = object->addComponent<engine::MeshRenderer>();
  renderer->setMesh(std::move(mesh));
  renderer->setSharedMaterial(flatMaterial(color));
  return object;
}

// The weapon camera's animator: "zoom" lowers the rifle out of the way of the scope.
engine::AnimatorControllerPtr weaponViewController() {
  static const engine::AnimatorControllerPtr controller = [] {
    auto made = std::make_shared<engine::AnimatorController>();
    made->addParameter("zoom", engine::ParameterType::Bool);
    engine::AnimatorController::Layer& layer = made->addLayer("Base");
    layer.states.push_back({"Shown", nullptr, 1.0f});
    layer.states.push_back({"Lowered", nullptr, 1.0f});
    layer.defaultState = "Shown";
    layer.transitions.push_back(
        {"Shown", "Lowered", {{"zoom", engine::ConditionMode::IsTrue, 0.0f}}, {}, 0.1f});
    layer.transitions.push_back(
        {"Lowered", "Shown", {{"zoom", engine::ConditionMode::IsFalse, 0.0f}}, {}, 0.1f});
    return made;
  }();
  return controller;
}

// One looping state that scales its object by `low` to `high` and back over `seconds`.
engine::AnimatorControllerPtr pulseController(const char* name, float low, float high,
                                              float seconds, engine::WrapMode wrap) {
  auto clip = std::make_shared<engine::AnimationClip>(name, seconds, wrap);
  clip->addCurve(
      {"", {}, {}, {{0.0f, vec3(high)}, {seconds * 0.5f, vec3(low)}, {seconds, vec3(high)}}});
  auto made = std::make_shared<engine::AnimatorController>();
  engine::AnimatorController::Layer& layer = made->addLayer("Base");
  layer.states.push_back({name, clip, 1.0f});
  return made;
}

engine::AnimatorControllerPtr aimPulse() {
  static const auto controller = pulseController("Pulse", 0.8f, 1.2f, 0.8f, engine::WrapMode::Loop);
  return controller;
}

engine::AnimatorControllerPtr muzzleFlash() {
  static const auto controller =
      pulseController("Flash", 0.0f, 1.0f, 0.02f, engine::WrapMode::ClampForever);
  return controller;
}

// The view's aiming mark, scope overlay and the aim ray's labels on the HUD.
struct Overlays {
  engine::Image* mark = nullptr;
  engine::Image* scope = nullptr;
  engine::Text* distance = nullptr;
  engine::Text* zone = nullptr;
};

Overlays buildOverlays(UiBuilder& ui, GameObject& hud) {
  Overlays made;
  // The scope lies under the whole HUD: the kill counter, the labels and the panels stay
  // readable over it. It covers the screen, black outside the ring as a real scope is.
  GameObject* scopeCanvas = ui.canvas("ScopeCanvas", -1);
  GameObject* scope = ui.fill("ScopeOverlay", scopeCanvas);
  made.scope = scope->addComponent<engine::Image>();
  made.scope->color = {0.0f, 0.0f, 0.0f, 0.0f};
  made.scope->raycastTarget = false;
  // The round sight, sized to the screen by its fit, and the black bars around it.
  auto* fit = scope->addComponent<ScopeFit>();
  engine::Image* window =
      ui.image("ScopeSight", scope, UiBuilder::kCenter, {0, 0},
               {ScopeFit::kBuiltSize, ScopeFit::kBuiltSize}, {0.0f, 0.0f, 0.0f, 1.0f}, "scope");
  window->raycastTarget = false;
  fit->sight = window->getComponent<engine::RectTransform>();
  for (const char* name : {"ScopeBarLeft", "ScopeBarRight", "ScopeBarBottom", "ScopeBarTop"}) {
    engine::Image* bar =
        ui.image(name, scope, UiBuilder::kCenter, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, 1.0f});
    bar->raycastTarget = false;
    fit->bars.emplace_back(bar->getComponent<engine::RectTransform>());
  }
  GameObject* sight = window->gameObject();
  for (const auto& [name, size] : {std::pair{"ScopeLineAcross", engine::vec2{690, 2}},
                                   std::pair{"ScopeLineDown", engine::vec2{2, 690}}}) {
    ui.image(name, sight, UiBuilder::kCenter, {0, 0}, size, {0, 0, 0, 0.9f})->raycastTarget = false;
  }
  // Heavier posts toward the ring leave the centre fine, as on a hunting reticle.
  for (const auto& [name, place, size] :
       {std::tuple{"ScopePostLeft", engine::vec2{-245, 0}, engine::vec2{200, 7}},
        std::tuple{"ScopePostRight", engine::vec2{245, 0}, engine::vec2{200, 7}},
        std::tuple{"ScopePostDown", engine::vec2{0, -245}, engine::vec2{7, 200}}}) {
    ui.image(name, sight, UiBuilder::kCenter, place, size, {0, 0, 0, 0.9f})->raycastTarget = false;
  }
  scope->setActive(false);
  made.mark =
      ui.image("simpleAim", &hud, UiBuilder::kCenter, {0, 0}, {10, 10}, camRAy::kOffAnimal, "dot");
  made.mark->raycastTarget = false;
  auto* pulse = made.mark->gameObject()->addComponent<engine::Animator>(aimPulse());
  pulse->setEnabled(false);
  made.distance = ui.text("showDistance", &hud, UiBuilder::kCenter, {90, -40}, {140, 32}, "", 22);
  made.distance->setEnabled(false);
  made.zone = ui.text("BodyDetectiontext", &hud, UiBuilder::kCenter, {90, 40}, {160, 32}, "", 22);
  made.zone->setEnabled(false);
  // Drawn over the world: a dark rim keeps them readable against snow and bright sky.
  for (engine::Text* label : {made.distance, made.zone})
    label->outline = UiBuilder::kWorldLabelOutline;
  return made;
}

// Eight bullet templates for one rifle: the kit's bullet (disabled until the rifle lets it
// fly) with the rifle's damage, the path watcher, a life-time guard, a disabled trail, the
// muzzle flash and smoke as the two first children and the chase point behind.
std::vector<engine::Ref<GameObject>> buildBullets(Engine& engine, const RifleData& data, int rifle,
                                                  Transform* holder) {
  std::vector<engine::Ref<GameObject>> made;
  // Every round and every puff has the same shape: one mesh each, shared.
  const std::shared_ptr<engine::Mesh> round = MeshShapes::ellipsoid(kRoundRadii, kBrass);
  const std::shared_ptr<engine::Mesh> puffShape =
      MeshShapes::ellipsoid(vec3(0.05f), {1.0f, 0.8f, 0.4f, 0.8f});
  for (int index = 0; index < RifleData::kBulletCount; ++index) {
    const BulletSpec& spec = data.bullets[std::size_t(index)];
    GameObject* bullet = meshObject(engine, "Bullet " + std::to_string(index), holder,
                                    Layers::kIgnoreRays, round, kBrass);
    auto* flight = bullet->addComponent<engine::ActionBullet>();
    flight->damage = float(data.damage(rifle, index));
    flight->muzzleVelocity = spec.muzzleVelocity;
    flight->lifeTime = spec.lifeTime;
    flight->setEnabled(false);
    bullet->addComponent<bulletRayHit>();
    // Backs up the bullet's own removal, late enough never to cut a hit's linger short.
    bullet->addComponent<BulletScript>()->expiryTime =
        spec.lifeTime + float(engine::ActionBullet::kRestAfterStop) + 1.0f;
    auto* trail = bullet->addComponent<engine::TrailRenderer>();
    trail->setTime(0.6f);
    trail->setStartWidth(0.012f);
    trail->setStartColor(engine::Color(spec.trailColor, 0.9f));
    trail->setEndColor(engine::Color(spec.trailColor, 0.0f));
    trail->setEnabled(false);
    for (const char* name : {"MuzzleFlash", "MuzzleSmoke"}) {
      GameObject* puff = meshObject(engine, name, bullet->transform(), Layers::kIgnoreRays,
                                    puffShape, {1.0f, 0.8f, 0.4f, 0.8f});
      puff->addComponent<engine::Animator>(muzzleFlash())->setEnabled(false);
    }
    engine.createObject("point", bullet->transform())->transform()->setLocalPosition(kRideOffset);
    // After the flash and smoke, which the rifle finds as the first two children.
    GameObject* nose = meshObject(
        engine, "Nose", bullet->transform(), Layers::kIgnoreRays,
        MeshShapes::cylinder(kRoundRadii.x * 0.95f, 0.0f, kNoseLength, kCopper, 10), kCopper);
    nose->transform()->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    bullet->setActive(false);
    made.emplace_back(bullet);
  }
  return made;
}

}  // namespace

PlayerRigParts PlayerRig::buildRifle(Engine& engine, GameObject& player, GamePlay_GUI_Handler& gui,
                                     GameObject& hudCanvas, GameObject& controlsCanvas,
                                     engine::Slider* zoomSlider) {
  PlayerRigParts parts;
  Transform* eye = player.transform()->find("MainCamera");
  auto* view = eye ? eye->gameObject()->getComponent<engine::Camera>() : nullptr;
  if (!view) {
    engine::Log::error("buildRifle: the player \"{}\" has no MainCamera; no rifle added",
                       player.name());
    return parts;
  }
  const RifleData& data = RifleData::get();
  const Sounds sounds;
  UiBuilder ui(engine);
  view->setCullingMask(view->cullingMask() & ~(1u << Layers::kWeapon) & ~(1u << Layers::kEffects));

  // The slow-motion clock, the bullets' preset and the action camera that ends a shot.
  GameObject* timeHolder = engine.createObject("BulletTime");
  parts.clock = timeHolder->addComponent<TimeManager>();
  parts.detector = timeHolder->addComponent<bulletDetector>();
  parts.detector->time = parts.clock;
  parts.detector->ActionPresets = timeHolder->addComponent<follow>();
  timeHolder->addComponent<engine::ActionCamera>();
  timeHolder->addComponent<BulletTimeHurry>()->clock = parts.clock;

  const Overlays overlays = buildOverlays(ui, hudCanvas);
  auto* aimRay = eye->gameObject()->addComponent<camRAy>();
  aimRay->simpleAim = overlays.mark;
  aimRay->showDistance = overlays.distance;
  aimRay->BodyDetectiontext = overlays.zone;

  auto* fps = player.addComponent<FPSController>();
  fps->CameraView = eye;
  fps->motor = player.getComponent<engine::CharacterController>();

  GameObject* weaponView = engine.createObject("GunCamera", eye);
  weaponView->setLayer(Layers::kIgnoreRays);
  parts.weaponCamera = weaponView->addComponent<engine::Camera>();
  parts.weaponCamera->setCullingMask(1u << Layers::kWeapon);
  parts.weaponCamera->setClearFlags(engine::ClearFlags::DepthOnly);
  parts.weaponCamera->setNearClipPlane(0.05f);
  parts.weaponCamera->setFarClipPlane(5.0f);
  parts.weaponCamera->setDepth(1.0f);
  weaponView->addComponent<engine::Animator>(weaponViewController());
  fps->GunView = parts.weaponCamera;

  // The follow camera waits on the view camera, off, with its blur and wind off.
  GameObject* follower = engine.createObject("FollowCamera", eye);
  follower->setLayer(Layers::kIgnoreRays);
  follower->transform()->setLocalPosition(kFollowRest);
  follower->transform()->setLocalEulerAngles(kFollowRestEuler);
  parts.followCamera = follower->addComponent<engine::Camera>();
  parts.followCamera->setCullingMask(~(1u << Layers::kWeapon));
  parts.followCamera->setNearClipPlane(0.05f);
  parts.followCamera->setFarClipPlane(1200.0f);
  parts.followCamera->setDepth(3.0f);
  parts.followCamera->setFieldOfView(kFollowFieldOfView);
  parts.followCamera->setEnabled(false);
  auto* blur = follower->addComponent<engine::RadialBlurFilter>();
  // Enough to sell the speed, little enough that the round beside the centre stays sharp;
  // samples enough for a smooth smear.
  blur->strength = 0.18f;
  blur->sampleCount = 24;
  blur->setEnabled(false);
  auto* wind = follower->addComponent<engine::AudioSource>();
  wind->setClip(sounds.wind);
  wind->setLoop(true);
  wind->setEnabled(false);
  follower->addComponent<camera_script>()->setEnabled(false);

  GameObject* waiting = engine.createObject("FollowWait", eye);
  waiting->transform()->setLocalPosition(kFollowRest);
  waiting->transform()->setLocalEulerAngles(kFollowRestEuler);
  // Bullet time begins just behind the muzzle, where the bullet leaves the view.
  GameObject* start = engine.createObject("FollowStart", eye);
  start->transform()->setLocalPosition(kRideOffset);

  // The rifles the bullet-time camera sees at the shoulder; the interface shows the chosen one.
  GameObject* dummies = engine.createObject("DummyGuns", player.transform());
  dummies->transform()->setLocalPosition(kShoulder);
  GameObject* glowObject = engine.createObject("FireGlow", player.transform());
  glowObject->setLayer(Layers::kEffects);
  glowObject->transform()->setLocalPosition(kShoulder + vec3(0.0f, 0.01f, 0.9f));
  auto* glow = glowObject->addComponent<engine::ParticleSystem>();
  glow->playOnAwake = false;
  glow->looping = false;
  glow->duration = 0.3f;
  glow->rateOverTime = 0.0f;
  glow->bursts = {{0.0f, 30}};
  glow->startLifetime = 0.25f;
  glow->startSpeed = 2.0f;
  glow->startSize = 0.06f;
  glow->startColor = {1.0f, 0.75f, 0.3f, 1.0f};
  glow->endColor = {1.0f, 0.4f, 0.1f, 0.0f};
  glow->material = flatMaterial({1.0f, 0.7f, 0.3f, 1.0f});

  // The firing moment of rifle 4: its own camera beside the shoulder watches the muzzle
  // flash of the third-person rifle before the follow camera takes over.
  GameObject* firing = engine.createObject("FiringAnimation", player.transform());
  firing->setLayer(Layers::kIgnoreRays);
  firing->transform()->setLocalPosition(kFollowStart);
  firing->transform()->lookAt(player.transform()->transformPoint(kShoulder));
  auto* firingCamera = firing->addComponent<engine::Camera>();
  firingCamera->setCullingMask(~(1u << Layers::kWeapon));
  firingCamera->setNearClipPlane(0.05f);
  firingCamera->setDepth(3.0f);
  GameObject* flash =
      meshObject(engine, "MuzzleFlash", player.transform(), Layers::kEffects,
                 MeshShapes::ellipsoid({0.06f, 0.06f, 0.14f}, {1.0f, 0.85f, 0.4f, 1}),
                 {1.0f, 0.85f, 0.4f, 1.0f});
  flash->transform()->setParent(firing->transform(), false);
  flash->transform()->setPosition(
      player.transform()->transformPoint(kShoulder + vec3(0.0f, 0.01f, 0.95f)));
  flash->addComponent<engine::Animator>(muzzleFlash());
  firing->setActive(false);
  GameObject* sniper = engine.createObject("SniperSound", player.transform());
  auto* sniperAudio = sniper->addComponent<engine::AudioSource>();
  sniperAudio->setClip(sounds.shot);
  sniper->setActive(false);

  // The fire, reload and scope buttons; they step aside while a bullet is followed.
  // They sit in the bottom-right corner, where the right thumb rests, inside a safe margin.
  GameObject* controls = ui.fill("RifleControls", &controlsCanvas);
  constexpr float kMargin = 40.0f;
  GameObject* handlerObject = engine.createObject("Weapons", eye);
  handlerObject->setLayer(Layers::kIgnoreRays);
  auto* handler = handlerObject->addComponent<GunHanddle>();
  handler->FPScamera = view;
  handler->mainSlider = zoomSlider;
  parts.handler = handler;
  const struct {
    const char* name;
    const char* label;
    engine::vec2 place;
    engine::vec2 size;
    void (GunHanddle::*action)();
  } buttons[] = {
      {"FireButton", "FIRE", {-kMargin, kMargin}, {170, 170}, &GunHanddle::Shoot},
      {"ReloadButton", "RELOAD", {-kMargin, kMargin + 170 + 24}, {170, 64}, &GunHanddle::Reload},
      {"ZoomButton", "SCOPE", {-kMargin - 170 - 24, kMargin}, {150, 64}, &GunHanddle::Zoom}};
  for (const auto& entry : buttons) {
    ui.button(entry.name, controls, UiBuilder::kBottomRight, entry.place, entry.size, entry.label)
        ->onClick.addListener(*handler, entry.action);
  }
  // On a portrait screen the reload sits over the scope button, left of the fire button, in
  // the band under the ring.
  if (auto* reload = controls->transform()->find("ReloadButton")) {
    ShapeLayout::on(controlsCanvas)
        .add(*reload->gameObject()->getComponent<engine::RectTransform>(),
             Placement::at(UiBuilder::kBottomRight, {-kMargin - 170 - 24, kMargin + 64 + 24},
                           {150, 64}));
  }
  if (zoomSlider) zoomSlider->gameObject()->setActive(false);
  // While a shot is followed the picture is the bullet's: the buttons, the crosshair and the
  // aim ray's read-outs step aside.
  auto* stepAside = handlerObject->addComponent<BulletTimeHud>();
  stepAside->followCamera = parts.followCamera;
  for (GameObject* aside : {controls, overlays.distance->gameObject(), overlays.zone->gameObject(),
                            gui.CrossHair_Image.get()}) {
    if (aside) stepAside->hidden.emplace_back(aside);
  }

  GameObject* shell = RifleBuilder::buildShell(engine, nullptr, Layers::kIgnoreRays);
  GameObject* bulletHolder = engine.createObject("BulletTemplates");
  for (int index = 0; index < RifleData::kRifleCount; ++index) {
    const RifleSpec& spec = data.rifle(index);
    GameObject* rifle =
        engine.createObject("Rifle " + std::to_string(index), handlerObject->transform());
    rifle->setLayer(Layers::kWeapon);
    rifle->transform()->setLocalPosition(kRiflePlace);
    RifleBuilder::buildViewModel(engine, spec, rifle->transform(), Layers::kWeapon);
    const RifleClips clips = RifleBuilder::clips(spec);
    auto* animation = rifle->addComponent<engine::Animation>();
    for (const auto& clip : {clips.idle, clips.shoot, clips.bolt, clips.reload})
      animation->addClip(clip);
    animation->setDefaultClip(clips.idle->name());
    auto* audio = rifle->addComponent<engine::AudioSource>();
    audio->setPlayOnAwake(false);

    auto* gun = rifle->addComponent<Gun>();
    gun->ZoomFOVLists = spec.zoomFov;
    gun->FireRate = spec.fireRate;
    gun->KickPower = spec.kickPower;
    gun->Clip = gun->ClipSize = spec.clipSize;
    gun->CooldownTime = spec.cooldown;
    gun->BoltTime = spec.boltTime;
    gun->MouseSensitive = spec.sensitivity;
    gun->SoundGunFire = sounds.shot;
    gun->SoundBoltStart = sounds.boltStart;
    gun->SoundBoltEnd = sounds.boltEnd;
    gun->SoundReloadStart = sounds.reloadStart;
    gun->SoundReloadEnd = sounds.reloadEnd;
    gun->Shell = shell;
    gun->ShellSpawn = rifle->transform()->find(RifleBuilder::kEjectionPort)->gameObject();
    gun->Bullets = buildBullets(engine, data, index, bulletHolder->transform());
    gun->crossHairOwnUse = overlays.scope;
    gun->simpleAim = overlays.mark;
    gun->mainSlider = zoomSlider;
    gun->time = parts.clock;
    gun->NormalCamera = view;
    gun->followCam = parts.followCamera;
    gun->gunCam = parts.weaponCamera;
    gun->initialfollowPos = waiting;
    gun->followInitialPosition = start;
    gun->followCamEndPosition.emplace_back(start);
    gun->firstGun = dummies;
    gun->gunAnim = firing;
    gun->sniperSound = sniper;
    gun->fireGlow = glow;
    if (zoomSlider) zoomSlider->onValueChanged.addListener(*gun, &Gun::sliderValue);

    gui.GunsModel.emplace_back(rifle);
    gui.GunsBolt.emplace_back(rifle->transform()->find(RifleBuilder::kBolt)->gameObject());
    gui.DummyGuns.emplace_back(RifleBuilder::buildDummy(
        engine, spec, "Dummy " + std::to_string(index), dummies->transform(), Layers::kEffects));
    parts.rifles.push_back(gun);
  }
  dummies->setActive(false);
  return parts;
}

}  // namespace game
